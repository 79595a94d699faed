// The text written into the document: characters decoded through the text's
// code page, labels, cells and rows, and the paragraph mark or row end that
// waits until more content follows, so that the document's last block has no
// CR LF after it. Past the text limit nothing more is written. One file, so
// that the calls of the text's hot path stay within it.

#include "rtf/TRtfReaderInternal.h"

#include "document/TDocumentLimits.h"

#include <QChar>

#include <iterator>

bool TRtfReader::RoomFor(std::size_t characters) {
  // Room for the text plus the CR LF of a pending paragraph end.
  if (static_cast<std::size_t>(FDoc.Text().size()) + characters + 2 <= kMaxTextLength) return true;
  FFull = true;
  return false;
}

void TRtfReader::FlushPending() {
  switch (FPending) {
  case TPending::None: return;
  case TPending::Par: FDoc.EndParagraph(FPendingPara, FPendingMark); break;
  case TPending::Row: FDoc.EndRow(FPendingRow); break;
  }
  FPending = TPending::None;
}

// Before any content: the paragraph mark or row end that waits, the row the
// paragraph enters or leaves, its depth in nested rows, and its label.
void TRtfReader::PrepareContent(TRtfTextState& text) {
  FlushPending();
  if (FDoc.InRow()) {
    // A paragraph that left the table after its last cell ends the row even
    // when the file never wrote \row.
    if (!text.InTable && FPardSinceCell) FDoc.EndRow(FRowDef.Index(FDoc));
  } else if (text.InTable) {
    FDoc.EnterRow();
    FPardSinceCell = false;
  }
  if (text.InTable && std::min(text.Depth(), TRichDocument::kMaxNestDepth) != FDoc.NestDepth())
    FDoc.NestTo(text.Depth(), FPara.Index(FDoc));
  if (FNestTab) {
    FNestTab = false;
    FDoc.AppendChar(u'\t', CharIndex(text));
  }
  if (FAtParagraphStart) ParagraphStart(text);
}

void TRtfReader::EndParagraph(TRtfTextState& text) {
  if (!RoomFor(0)) return;
  PrepareContent(text);
  FPending = TPending::Par;
  FPendingPara = EndingParaIndex();
  FPendingMark = CharIndex(text);
}

// Closes what is open, once, when the input ends.
TRichDocument TRtfReader::FinishDocument() {
  const std::uint32_t para = FPending == TPending::Par ? FPendingPara : FPara.Index(FDoc);
  const std::uint32_t row = FPending == TPending::Row ? FPendingRow : FRowDef.Index(FDoc);
  return FDoc.Finish(para, row);
}

void TRtfReader::TableWord(TRtfWordId id, std::int32_t param, TRtfTextState& text) {
  // Nested cells and rows are kept as tables to the document's depth; past it,
  // and where a paragraph gives no depth for them, they are read flat into the
  // cell: cells apart by a tab, rows by a paragraph break.
  const bool nested = text.Depth() >= 2 && text.Depth() <= TRichDocument::kMaxNestDepth;
  switch (id) {
  case TRtfWordId::InTbl: text.InTable = true; break;
  case TRtfWordId::Itap:
    text.Nest = static_cast<std::uint8_t>(std::clamp(param, 0, 255));
    text.InTable = param > 0;
    break;
  case TRtfWordId::Cell:
    // A paragraph mark just before the cell mark still ends a paragraph of
    // its own (pandoc writes text\par\cell): the cell then ends with an
    // empty paragraph, as word processors show it.
    FNestTab = false;
    FlushPending();
    if (!RoomFor(1)) return;
    FDoc.EndCell(EndingParaIndex());
    FPardSinceCell = false;
    break;
  case TRtfWordId::Row:
    FNestTab = false;
    if (FPending == TPending::Row) break;  // that row has already ended
    FlushPending();
    if (!FDoc.InRow()) break;
    FPending = TPending::Row;
    FPendingRow = FRowDef.Index(FDoc);
    FPardSinceCell = false;
    break;
  case TRtfWordId::NestCell:
    if (!nested) {
      FNestTab = true;
      break;
    }
    if (!RoomFor(1)) return;
    PrepareContent(text);
    FDoc.EndNestedCell(EndingParaIndex());
    break;
  case TRtfWordId::NestRow:
    FNestTab = false;
    if (!RoomFor(0)) return;
    PrepareContent(text);
    if (nested) FDoc.EndNestedRow(FNestedRowDef.Index(FDoc));
    // The row's end is a paragraph's end in the cell that holds it.
    FPending = TPending::Par;
    FPendingPara = FPara.Index(FDoc);
    break;
  default: break;
  }
}

void TRtfReader::AppendChar(char16_t ch, TRtfTextState& text) {
  if (!RoomFor(1)) return;
  PrepareContent(text);
  FDoc.AppendChar(ch, CharIndex(text));
}

void TRtfReader::AppendCodePoint(char32_t code, TRtfTextState& text) {
  if (code > 0xFFFF) {
    AppendChar(QChar::highSurrogate(code), text);
    AppendChar(QChar::lowSurrogate(code), text);
  } else {
    AppendChar(static_cast<char16_t>(code), text);
  }
}

void TRtfReader::AppendChars(QStringView chars, TRtfTextState& text) {
  if (chars.isEmpty() || !RoomFor(static_cast<std::size_t>(chars.size()))) return;
  PrepareContent(text);
  FDoc.AppendText(chars, CharIndex(text));
}

void TRtfReader::AppendByte(unsigned char byte, TRtfTextState& text) {
  const TCodePage& page = *text.Page;
  if (page.IsDoubleByte()) {
    if (FLeadByte != 0) {
      const char16_t ch = page.Pair(FLeadByte, byte);
      FLeadByte = 0;
      AppendChar(ch, text);
      return;
    }
    if (page.IsLeadByte(byte)) {
      FLeadByte = byte;
      return;
    }
  }
  AppendChar(page.Byte(byte), text);
}

void TRtfReader::AppendDecoded(const unsigned char* bytes, std::size_t count, TRtfTextState& text) {
  if (text.Symbol != TSymbolFont::None) {
    AppendSymbolBytes(bytes, bytes + count, text);
    return;
  }
  char16_t buffer[256];
  count = std::min(count, std::size(buffer));
  text.Page->DecodeBytes(bytes, count, buffer);
  if (!RoomFor(count)) return;
  PrepareContent(text);
  FDoc.AppendText(QStringView(buffer, static_cast<qsizetype>(count)), CharIndex(text));
}

// A symbol font's code turned into the character it stands for is no longer in
// the font's own encoding, which a face of that name (or its clone) would draw
// as the byte or not at all: it is shown in the document's own font.
TRtfTextState TRtfReader::SymbolShown(const TRtfTextState& text) const {
  TRtfTextState shown = text;
  shown.Char.Font = FPlainSymbol == TSymbolFont::None ? FPlainChar.Font : kNoFont;
  shown.Symbol = TSymbolFont::None;
  shown.CharChanged();
  return shown;
}

void TRtfReader::AppendSymbolBytes(const unsigned char* p, const unsigned char* q, TRtfTextState& text) {
  TRtfTextState shown = SymbolShown(text);
  for (; p < q && !FFull; ++p) {
    const char32_t code = TSymbolFonts::ToUnicode(text.Symbol, *p);
    if (code != 0) {
      AppendCodePoint(code, shown);
    } else {
      AppendChar(text.Page->Byte(*p), text);
    }
  }
}

void TRtfReader::AppendBytes(const unsigned char* p, const unsigned char* q, TRtfTextState& text) {
  const TCodePage& page = *text.Page;
  if (page.IsDoubleByte()) {
    for (; p < q && !FFull; ++p) AppendByte(*p, text);
    return;
  }
  if (text.Symbol != TSymbolFont::None) {
    AppendSymbolBytes(p, q, text);
    return;
  }
  // The room is measured after a label may have gone before the text.
  PrepareContent(text);
  if (!RoomFor(static_cast<std::size_t>(q - p))) {
    q = p + std::max<std::ptrdiff_t>(0, std::ptrdiff_t(kMaxTextLength) - 2 - FDoc.Text().size());
  }
  const std::uint32_t format = CharIndex(text);
  char16_t buffer[2048];
  while (p < q) {
    const std::ptrdiff_t n = std::min<std::ptrdiff_t>(q - p, std::ssize(buffer));
    page.DecodeBytes(p, static_cast<std::size_t>(n), buffer);
    FDoc.AppendText(QStringView(buffer, n), format);
    p += n;
  }
}

void TRtfReader::AppendLabel(QStringView label, TRtfTextState& text) {
  // Room is left for the content that the label comes before, which has
  // measured its room already; without it the label is dropped.
  constexpr std::size_t kRoomAfter = 256 + 2;  // AppendDecoded's most
  if (static_cast<std::size_t>(FDoc.Text().size()) + label.size() + kRoomAfter > kMaxTextLength) return;
  FDoc.AppendText(label, CharIndex(text));
}
