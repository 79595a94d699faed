/*
 * Turns the characters, bytes, table words and paragraph words of the input into calls on FDoc,
 * holding the paragraph format and an unfinished mark in between. Text that fits the limit goes
 * through PrepareContent, which first carries out a waiting paragraph or row end, brings the
 * document to the text's table depth and lets the list hook add its label. Paragraph words edit
 * FPara, which ParaIndex interns when an index is needed, so an edit that left the old index in
 * place would be lost. Finish comes last and hands over what still waits.
 */
#include "rtf/TRtfDocumentBuilder.h"

#include "rtf/TRtfLimits.h"

#include <QChar>

#include <algorithm>
#include <iterator>

bool TRtfDocumentBuilder::RoomFor(std::size_t characters) {
  // Room for the text plus the CR LF of a pending paragraph end.
  if (static_cast<std::size_t>(FDoc.Text().size()) + characters + 2 <= kMaxTextLength) return true;
  // Stays set from here on; the double-byte loop of AppendBytes tests it to stop early.
  FFull = true;
  return false;
}

void TRtfDocumentBuilder::FlushPending() {
  switch (FPending) {
  case TPending::None: return;
  case TPending::Par: FDoc.EndParagraph(FPendingPara); break;
  case TPending::Row: FDoc.EndRow(FPendingRow); break;
  }
  FPending = TPending::None;
}

void TRtfDocumentBuilder::PrepareContent(TRtfTextState& text) {
  // The waiting end goes first, since it belongs to the content before and the row tests below
  // must see the document after it.
  FlushPending();
  if (FDoc.InRow()) {
    // A paragraph that left the table after its last cell ends the row even
    // when the file never wrote \row.
    if (!text.InTable && FPardSinceCell) FDoc.EndRow(FRowDef.Index(FDoc));
  } else if (text.InTable) {
    FDoc.EnterRow();
    // A \pard read before the row began says nothing about leaving it; only one after this point
    // or after a cell's end does.
    FPardSinceCell = false;
  }
  // The depth is capped for the comparison, so that text nested deeper than kMaxNestDepth does not
  // ask for a new nesting at every append.
  if (text.InTable && std::min(text.Depth(), TRichDocument::kMaxNestDepth) != FDoc.NestDepth())
    FDoc.NestTo(text.Depth(), ParaIndex());
  if (FNestTab) {
    FNestTab = false;
    FDoc.AppendChar(u'\t', CharIndex(text));
  }
  if (FAtParagraphStart) {
    // Cleared before the call, so that a hook that appends through the builder does not start
    // itself again.
    FAtParagraphStart = false;
    if (FParagraphStart) FParagraphStart(text);
  }
}

void TRtfDocumentBuilder::AppendLabel(QStringView label, TRtfTextState& text) {
  // Room is left for the content that the label comes before, which has
  // measured its room already; without it the label is dropped.
  constexpr std::size_t kRoomAfter = 256 + 2;  // AppendDecoded's most
  // Measured here and not by RoomFor, so that a dropped label does not set FFull. A label of 3
  // characters needs 261 free.
  if (static_cast<std::size_t>(FDoc.Text().size()) + label.size() + kRoomAfter > kMaxTextLength) return;
  FDoc.AppendText(label, CharIndex(text));
}

void TRtfDocumentBuilder::ApplyListIndent(std::int32_t left, std::int32_t first) {
  // Indents of 0 count as not given, so a paragraph that wrote \li0 also takes its level's.
  if (FPara.LeftIndent != 0 || FPara.FirstIndent != 0) return;
  FPara.LeftIndent = left;
  FPara.FirstIndent = first;
  ParaChanged();
}

void TRtfDocumentBuilder::AppendChar(char16_t ch, TRtfTextState& text) {
  if (!RoomFor(1)) return;
  PrepareContent(text);
  FDoc.AppendChar(ch, CharIndex(text));
}

void TRtfDocumentBuilder::AppendChars(QStringView chars, TRtfTextState& text) {
  if (chars.isEmpty() || !RoomFor(static_cast<std::size_t>(chars.size()))) return;
  PrepareContent(text);
  FDoc.AppendText(chars, CharIndex(text));
}

void TRtfDocumentBuilder::AppendByte(unsigned char byte, TRtfTextState& text) {
  const TCodePage& page = *text.Page;
  if (page.IsDoubleByte()) {
    if (FLeadByte != 0) {
      const char16_t ch = page.Pair(FLeadByte, byte);
      // The lead byte is used up even when AppendChar finds no room, so the next byte starts a new
      // character.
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

void TRtfDocumentBuilder::AppendDecoded(const unsigned char* bytes, std::size_t count, TRtfTextState& text) {
  char16_t buffer[256];
  // Bytes past the 256th are dropped, so a caller must split longer runs. AppendLabel's reserve
  // counts on this bound.
  count = std::min(count, std::size(buffer));
  text.Page->DecodeBytes(bytes, count, buffer);
  if (!RoomFor(count)) return;
  PrepareContent(text);
  FDoc.AppendText(QStringView(buffer, static_cast<qsizetype>(count)), CharIndex(text));
}

void TRtfDocumentBuilder::AppendBytes(const unsigned char* p, const unsigned char* q, TRtfTextState& text) {
  const TCodePage& page = *text.Page;
  if (page.IsDoubleByte()) {
    for (; p < q && !FFull; ++p) AppendByte(*p, text);
    return;
  }
  // The room is measured after a label may have gone before the text.
  PrepareContent(text);
  if (!RoomFor(static_cast<std::size_t>(q - p))) {
    // The part that fits is still written, at one character a byte: with the text 12 short of the
    // limit, 10 bytes go in and 2 places stay for a CR LF.
    q = p + std::max<std::ptrdiff_t>(0, std::ptrdiff_t(kMaxTextLength) - 2 - FDoc.Text().size());
  }
  // Taken once for all the pieces, and after PrepareContent, whose hook receives the text state
  // and may change it.
  const std::uint32_t format = CharIndex(text);
  char16_t buffer[2048];
  while (p < q) {
    const std::ptrdiff_t n = std::min<std::ptrdiff_t>(q - p, std::ssize(buffer));
    page.DecodeBytes(p, static_cast<std::size_t>(n), buffer);
    FDoc.AppendText(QStringView(buffer, n), format);
    p += n;
  }
}

void TRtfDocumentBuilder::EndParagraph(TRtfTextState& text) {
  if (!RoomFor(0)) return;
  // Comes before ParaIndex below, because the hook may call ApplyListIndent and the mark must
  // carry those indents. The index is saved now, as words after the mark may change FPara before
  // the end is carried out.
  PrepareContent(text);
  FPending = TPending::Par;
  FPendingPara = ParaIndex();
}

void TRtfDocumentBuilder::TableWord(TRtfWordId id, std::int32_t param, TRtfTextState& text) {
  // Nested cells and rows are kept as tables to the document's depth; past it,
  // and where a paragraph gives no depth for them, they are read flat into the
  // cell: cells apart by a tab, rows by a paragraph break.
  const bool nested = text.Depth() >= 2 && text.Depth() <= TRichDocument::kMaxNestDepth;
  switch (id) {
  case TRtfWordId::InTbl: text.InTable = true; break;
  case TRtfWordId::Itap:
    // \itap2 gives depth 2 and puts the text in a table; \itap0 takes it out.
    text.Nest = static_cast<std::uint8_t>(std::clamp(param, 0, 255));
    text.InTable = param > 0;
    break;
  case TRtfWordId::Cell:
    // A paragraph mark just before the cell mark still ends a paragraph of
    // its own (pandoc writes text\par\cell): the cell then ends with an
    // empty paragraph, as word processors show it.
    FNestTab = false;
    // Only the waiting end is carried out, not all of PrepareContent, so a cell without content
    // does not call the paragraph hook and gets no label.
    FlushPending();
    if (!RoomFor(1)) return;
    FDoc.EndCell(ParaIndex());
    FPardSinceCell = false;
    break;
  case TRtfWordId::Row:
    FNestTab = false;
    if (FPending == TPending::Row) break;  // that row has already ended
    FlushPending();
    if (!FDoc.InRow()) break;
    FPending = TPending::Row;
    // The row's definition is fixed here, before the words of the next row can change FRowDef.
    FPendingRow = FRowDef.Index(FDoc);
    FPardSinceCell = false;
    break;
  case TRtfWordId::NestCell:
    if (!nested) {
      // The tab is only owed, and PrepareContent writes it if text follows. Flat cells a and b
      // give a, tab, b: the tab owed after b is cancelled by \nestrow or \cell.
      FNestTab = true;
      break;
    }
    if (!RoomFor(1)) return;
    // Also needed for an empty nested cell: it brings the document to the cell's depth before the
    // cell is ended.
    PrepareContent(text);
    FDoc.EndNestedCell(ParaIndex());
    break;
  case TRtfWordId::NestRow:
    FNestTab = false;
    if (!RoomFor(0)) return;
    PrepareContent(text);
    if (nested) FDoc.EndNestedRow(FNestedRowDef.Index(FDoc));
    // The row's end is a paragraph's end in the cell that holds it.
    FPending = TPending::Par;
    FPendingPara = ParaIndex();
    break;
  default: break;
  }
}

void TRtfDocumentBuilder::AppendPicture(const TPicture& picture, QByteArrayView bytes, TRtfTextState& text) {
  if (!RoomFor(1)) return;
  PrepareContent(text);
  FDoc.AppendPicture(picture, bytes, CharIndex(text));
}

void TRtfDocumentBuilder::BorderWord(TRtfWordId id, std::int32_t param, const TRtfColorTable& colors) {
  // No side has been named since \pard, so the word has nothing to act on.
  if (!FParaSide) return;
  ApplyBorderWord(*FParaSide, id, param, colors);
  // A box is edited through its top side and copied after each word, so all four sides stay equal.
  if (FParaBox) FPara.Left = FPara.Bottom = FPara.Right = FPara.Top;
  ParaChanged();
}

void TRtfDocumentBuilder::ApplyParaStyle(std::uint32_t index) {
  TParaFormat plain;
  plain.DefaultTab = FDefaultTab;
  // With nothing set since \pard the style is taken whole, and its index is kept without interning
  // again.
  if (FPara == plain) {
    RestorePara(index);
    return;
  }
  // A copy of the style, over which the paragraph's own values are laid. A field counts as its own
  // only if it differs from the default, so one set to its default value gives way to the style.
  TParaFormat merged = FDoc.ParaFormats()[index];
  // Each field the paragraph set itself, by member.
  const auto own = [&](auto... fields) {
    ((FPara.*fields != plain.*fields ? void(merged.*fields = FPara.*fields) : void()), ...);
  };
  own(&TParaFormat::Align, &TParaFormat::LeftIndent, &TParaFormat::RightIndent, &TParaFormat::FirstIndent,
      &TParaFormat::SpaceBefore, &TParaFormat::SpaceAfter, &TParaFormat::Tabs, &TParaFormat::ContextualSpace,
      &TParaFormat::Top, &TParaFormat::Left, &TParaFormat::Bottom, &TParaFormat::Right, &TParaFormat::Shading);
  // Spacing and its kind go together.
  if (FPara.LineSpacing != plain.LineSpacing || FPara.LineMultiple != plain.LineMultiple) {
    // Copied as a pair, since a number from the paragraph under the style's kind would mean
    // another spacing.
    merged.LineSpacing = FPara.LineSpacing;
    merged.LineMultiple = FPara.LineMultiple;
  }
  FPara = std::move(merged);
  ParaChanged();
}

void TRtfDocumentBuilder::ParaWord(TRtfWordId id, std::int32_t param, TRtfTextState& text,
                                   const TRtfColorTable& colors) {
  // Cases that break have changed the format or its shading and go on to ParaChanged. Those that
  // return only set state for later words, or have marked the change themselves.
  switch (id) {
  case TRtfWordId::Pard:
    if (FDefaultTab != 0) {
      ResetPara();
    } else if (FParaIndex != 0) {
      // Index 0 is the plain default format, so without a default tab \pard needs no interning,
      // and nothing at all if that format is already current.
      FPara = TParaFormat{};
      FParaIndex = 0;
    }
    text.InTable = false;
    text.Nest = 1;
    FTabKind = TTabKind::Left;
    FTabLeader = TTabLeader::None;
    // FParaSide points into FPara itself, so it stays valid when FPara is assigned a new value; it
    // is cleared because \pard ends the naming of a side.
    FParaSide = nullptr;
    FParaBox = false;
    FShadeBack = FShadePattern = -1;
    FShading = 0;
    FPardSinceCell = true;
    return;
  case TRtfWordId::DefTab:
    FDefaultTab = std::clamp(param, 0, 31680);
    // Set in the current format too; later ones get it from ResetPara.
    FPara.DefaultTab = FDefaultTab;
    break;
  case TRtfWordId::Sl: FPara.LineSpacing = std::clamp(param, -31680, 31680); break;
  case TRtfWordId::SlMult: FPara.LineMultiple = param != 0; break;
  case TRtfWordId::ContextualSpace: FPara.ContextualSpace = param != 0; break;
  case TRtfWordId::BrdrT:
    FParaSide = &FPara.Top;
    FParaBox = false;
    return;
  case TRtfWordId::BrdrL:
    FParaSide = &FPara.Left;
    FParaBox = false;
    return;
  case TRtfWordId::BrdrB:
    FParaSide = &FPara.Bottom;
    FParaBox = false;
    return;
  case TRtfWordId::BrdrR:
    FParaSide = &FPara.Right;
    FParaBox = false;
    return;
  case TRtfWordId::Box:
    FParaSide = &FPara.Top;
    FParaBox = true;
    return;
  case TRtfWordId::CbPat: FShadeBack = param; break;
  case TRtfWordId::CfPat: FShadePattern = param; break;
  case TRtfWordId::Shading: FShading = std::clamp(param, 0, 10000); break;
  case TRtfWordId::TlDot: FTabLeader = TTabLeader::Dots; return;
  case TRtfWordId::TlMDot: FTabLeader = TTabLeader::MiddleDots; return;
  case TRtfWordId::TlHyph: FTabLeader = TTabLeader::Hyphens; return;
  case TRtfWordId::TlUl: FTabLeader = TTabLeader::Underline; return;
  case TRtfWordId::TlTh: FTabLeader = TTabLeader::Thick; return;
  case TRtfWordId::TlEq: FTabLeader = TTabLeader::Equals; return;
  case TRtfWordId::Ql: FPara.Align = TAlign::Left; break;
  case TRtfWordId::Qc: FPara.Align = TAlign::Center; break;
  case TRtfWordId::Qr: FPara.Align = TAlign::Right; break;
  case TRtfWordId::Qj:
  case TRtfWordId::Qd: FPara.Align = TAlign::Justify; break;
  case TRtfWordId::Li:
  case TRtfWordId::Lin: FPara.LeftIndent = param; break;
  case TRtfWordId::Ri:
  case TRtfWordId::Rin: FPara.RightIndent = param; break;
  case TRtfWordId::Fi: FPara.FirstIndent = param; break;
  case TRtfWordId::Sb: FPara.SpaceBefore = param; break;
  case TRtfWordId::Sa: FPara.SpaceAfter = param; break;
  case TRtfWordId::Tx:
    if (FPara.Tabs.size() < kMaxTabStops) {
      const TTabStop stop{param, FTabKind, FTabLeader};
      // Keeps the stops sorted with one for each position: with stops at 720 and 1440, \tx1000
      // goes between them, and a second \tx720 replaces the first.
      auto at = std::lower_bound(FPara.Tabs.begin(), FPara.Tabs.end(), param,
                                 [](const TTabStop& t, std::int32_t pos) { return t.Position < pos; });
      if (at != FPara.Tabs.end() && at->Position == param) {
        *at = stop;
      } else {
        FPara.Tabs.insert(at, stop);
      }
      ParaChanged();
    }
    // Kind and leader hold for one stop only and are reset even if the list was full, so they
    // cannot pass to the next \tx.
    FTabKind = TTabKind::Left;
    FTabLeader = TTabLeader::None;
    return;
  case TRtfWordId::Tb: FTabKind = TTabKind::Left; return;
  case TRtfWordId::Tqc: FTabKind = TTabKind::Center; return;
  case TRtfWordId::Tqr: FTabKind = TTabKind::Right; return;
  case TRtfWordId::TqDec: FTabKind = TTabKind::Decimal; return;
  default: return;
  }
  if (id == TRtfWordId::CbPat || id == TRtfWordId::CfPat || id == TRtfWordId::Shading) {
    // Mixed anew from all three values after each of these words, so their order does not matter.
    // The colours are looked up now, so the colour table must have been read before.
    const TColorRef back = FShadeBack >= 0 ? colors.At(FShadeBack) : kAutoColor;
    const TColorRef pattern = FShadePattern >= 0 ? colors.At(FShadePattern) : kAutoColor;
    FPara.Shading = MixShading(back, pattern, FShading);
  }
  ParaChanged();
}

void TRtfDocumentBuilder::Finish() {
  // A waiting mark is not flushed, which would write its end into the text; its saved index is
  // handed over instead. Without one, the last paragraph takes the format now being defined.
  const std::uint32_t para = FPending == TPending::Par ? FPendingPara : ParaIndex();
  const std::uint32_t row = FPending == TPending::Row ? FPendingRow : FRowDef.Index(FDoc);
  FDoc.Finish(para, row);
}
