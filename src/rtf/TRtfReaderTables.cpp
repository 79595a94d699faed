// The header's tables as the reader meets them: the font table, the colour
// table and the style sheet, each read from its destination, and the styles
// applied in the text.

#include "rtf/TRtfReaderInternal.h"

void TRtfReader::FontTableText(const unsigned char* p, const unsigned char* q) {
  for (; p < q; ++p) FFonts.TextByte(*p, *FDocPage, FDoc);
}

// A byte of the entry's name written as \'hh or an escaped symbol: never its end.
void TRtfReader::FontNameByte(unsigned char byte) { FFonts.AppendName(byte); }

void TRtfReader::FontTableWord(const TRtfToken& token) {
  const TRtfWordInfo& word = *token.Word;
  if (word.Id == TRtfWordId::F) {
    FFonts.CommitEntry(*FDocPage, FDoc);
    FFonts.BeginEntry(token.Param);
  } else if (word.Id == TRtfWordId::FAlt) {
    if (FStack.size() > 1) FState.Dest = TRtfDest::FontAltName;
  } else if (word.Kind == TRtfWordKind::FontTable) {
    FFonts.EntryWord(word.Id, token.Param);
  }
}

void TRtfReader::FontTableClose() { FFonts.CommitEntry(*FDocPage, FDoc); }

// The font table has ended: text in the default font takes its face and page.
void TRtfReader::ResolveDefaultFont() {
  const TRtfFont* font = FFonts.Find(FDeff);
  FPlainChar = TCharFormat{};
  FPlainChar.SizeHalfPoints = kRtfDefaultHalfPoints;
  FPlainPage = FDocPage;
  FPlainSymbol = TSymbolFont::None;
  if (font != nullptr) {
    FPlainChar.Font = font->Index;
    FPlainPage = font->Page;
    FPlainSymbol = font->Symbol;
  }
  if (FState.RtfFont < 0) {
    FState.Text.Char.Font = FPlainChar.Font;
    FState.Text.Page = FPlainPage;
    FState.Text.Symbol = FPlainSymbol;
    FState.Text.CharChanged();
  }
}

void TRtfReader::FontAltText(const unsigned char* p, const unsigned char* q) {
  for (; p < q; ++p) FFonts.AppendAltName(*p);
}

void TRtfReader::FontAltByte(unsigned char byte) { FFonts.AppendAltName(byte); }

void TRtfReader::ColorTableText(const unsigned char* p, const unsigned char* q) {
  for (; p < q; ++p) {
    if (*p == ';') FColors.CommitEntry();
  }
}

void TRtfReader::ColorTableWord(const TRtfToken& token) {
  if (token.Word->Kind == TRtfWordKind::ColorTable) FColors.EntryWord(token.Word->Id, token.Param);
}

void TRtfReader::ColorTableClose() { FColors.End(); }

void TRtfReader::StyleSheetText(const unsigned char* p, const unsigned char* q) {
  for (; p < q; ++p) {
    if (*p == ';') CommitStyle();
  }
}

// Only the formats of a style count; \s names the style being defined.
void TRtfReader::StyleSheetWord(const TRtfToken& token) {
  const TRtfWordKind kind = token.Word->Kind;
  if (kind == TRtfWordKind::Style) {
    if (token.Word->Id == TRtfWordId::S) {
      FStyles.Name(token.Param);
    } else {
      FStyles.NotParagraphStyle();
    }
  } else if (kind == TRtfWordKind::CharFormat || kind == TRtfWordKind::ParaFormat || kind == TRtfWordKind::Border) {
    BodyWord(token);
    FStyles.Touch();
  }
}

void TRtfReader::StyleSheetClose() {
  if (FStyles.EntryOpen()) CommitStyle();
}

void TRtfReader::CommitStyle() {
  FStyles.CommitEntry(TRtfStyle{FState.Text.Char, FState.Text.Page, FState.Text.Symbol, FPara.Index(FDoc)});
}

// Word writes a style's formats out after \s as well; applying the style
// first gives the same result, and gives a file that relies on its style
// sheet the formats it means. A paragraph's own formats written before \s
// stay over the style's.
void TRtfReader::ApplyStyle(std::int32_t number) {
  const TRtfStyle* style = FStyles.Find(number);
  if (style == nullptr) return;
  FState.Text.Char = style->Char;
  FState.Text.Page = style->Page;
  FState.Text.Symbol = style->Symbol;
  FState.Text.CharChanged();
  FPara.ApplyStyle(style->Para, FDoc);
}
