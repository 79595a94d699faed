// Fields: a field shows its result; a SYMBOL field whose result shows nothing
// shows its character, as word processors do when they update the field.

#include "rtf/TRtfReaderInternal.h"

#include "rtf/TRtfLimits.h"

void TRtfReader::BeginField() {
  FFieldDepth = FStack.size();
  FFieldTextStart = FDoc.Text().size();
  FFieldInstruction.Clear();
}

void TRtfReader::FieldText(const unsigned char* p, const unsigned char* q) { FFieldInstruction.Append(p, q); }

void TRtfReader::FieldByte(unsigned char byte) { FFieldInstruction.Append(byte); }

void TRtfReader::EndField() {
  FFieldDepth = 0;
  if (FDoc.Text().size() != FFieldTextStart || FState.Text.Hidden || FState.Dest != TRtfDest::Body) return;
  const std::optional<TRtfSymbolField> symbol = FFieldInstruction.Symbol();
  if (!symbol) return;
  TRtfTextState text = FState.Text;
  for (const QString& font : symbol->Fonts) text.Char.Font = FontNamed(font);
  if (symbol->HalfPoints) text.Char.SizeHalfPoints = *symbol->HalfPoints;
  if (!symbol->Fonts.isEmpty() || symbol->HalfPoints) text.CharChanged();
  // The code of a symbol font is the character its table gives.
  const TSymbolFont table = symbol->Fonts.isEmpty() ? text.Symbol : TSymbolFonts::ForFont(symbol->Fonts.back(), 0);
  const char32_t shown = TSymbolFonts::ToUnicode(table, symbol->Code);
  if (shown == 0) {
    AppendCodePoint(symbol->Code, text);
    return;
  }
  TRtfTextState unicode = SymbolShown(text);
  AppendCodePoint(shown, unicode);
}

// The document's font of that name, added when the font table has none. Found
// through a table by name, brought up to the fonts added since the last field:
// a scan of every font for every field would make fields times fonts.
std::uint16_t TRtfReader::FontNamed(const QString& name) {
  const std::vector<TFontInfo>& fonts = FDoc.Fonts();
  for (; FFontsNamed < fonts.size(); ++FFontsNamed) {
    const QString key = fonts[FFontsNamed].Name.toCaseFolded();
    if (!FFontByName.contains(key)) FFontByName.insert(key, static_cast<std::uint16_t>(FFontsNamed));
  }
  if (const auto found = FFontByName.constFind(name.toCaseFolded()); found != FFontByName.cend()) return *found;
  if (name.isEmpty() || fonts.size() >= kMaxFonts) return FState.Text.Char.Font;
  return FDoc.AddFont(TFontInfo{name, TFontFamily::Nil, {}, TFontPitch::Default});
}
