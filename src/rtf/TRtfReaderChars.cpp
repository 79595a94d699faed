// Characters: the text's bytes in its code page, \'hh, \uN with its fallback,
// control symbols, the words of the character format and of the document's
// code page, and the text they give.

#include "rtf/TRtfReaderInternal.h"

#include "rtf/TRtfLimits.h"

#include <QChar>

#include <iterator>

void TRtfReader::BodyHex(unsigned char byte) {
  if (FState.Text.Hidden) return;
  if (FState.Text.Page->IsDoubleByte()) {
    AppendByte(byte, FState.Text);
    return;
  }
  unsigned char bytes[256];
  bytes[0] = byte;
  const std::size_t count = 1 + FTokens.TakeHexRun(bytes + 1, std::size(bytes) - 1);
  AppendDecoded(bytes, count, FState.Text);
}

void TRtfReader::BodySymbol(unsigned char symbol) {
  switch (symbol) {
  case '\\':
  case '{':
  case '}':
    if (!FState.Text.Hidden) AppendByte(symbol, FState.Text);
    break;
  case '~':
    if (!FState.Text.Hidden) AppendChar(0x00A0, FState.Text);
    break;
  case '_':
    if (!FState.Text.Hidden) AppendChar(0x2011, FState.Text);
    break;
  case '\r':
  case '\n': BreakWord(TRtfWordId::Par); break;  // \ and a line end: \par
  case '-':
    if (!FState.Text.Hidden) AppendChar(0x00AD, FState.Text);
    break;         // an optional hyphen: the view draws it only at a line break
  default: break;  // \: and \| mark index entries
  }
}

void TRtfReader::DocumentWord(TRtfWordId id, std::int32_t param) {
  switch (id) {
  case TRtfWordId::Ansi: SetDocumentPage(1252); break;
  case TRtfWordId::Mac: SetDocumentPage(10000); break;
  case TRtfWordId::Pc: SetDocumentPage(437); break;
  case TRtfWordId::Pca: SetDocumentPage(850); break;
  case TRtfWordId::AnsiCpg: SetDocumentPage(param); break;
  case TRtfWordId::Deff: FDeff = param; break;
  case TRtfWordId::Uc: FState.Uc = std::max(param, 0); break;
  default: FNotes.NumberWord(id, param); break;
  }
}

void TRtfReader::TextWord(TRtfWordId id, std::int32_t param) {
  switch (id) {
  case TRtfWordId::U: {
    const std::int32_t code = UnicodeOf(param);
    if (!FState.Text.Hidden) {
      // Windows writes a symbol font's codes at U+F020-U+F0FF.
      const char32_t symbol = code >= 0xF020 && code <= 0xF0FF
                                  ? TSymbolFonts::ToUnicode(FState.Text.Symbol, static_cast<char32_t>(code))
                                  : 0;
      if (symbol != 0) {
        TRtfTextState shown = SymbolShown(FState.Text);
        AppendCodePoint(symbol, shown);
      } else if (code >= 0 && code <= 0xFFFF) {
        AppendChar(FState.Text.Page->FromUnicode(static_cast<char16_t>(code)), FState.Text);
      } else if (code > 0xFFFF && code <= 0x10FFFF) {
        AppendCodePoint(static_cast<char32_t>(code), FState.Text);
      } else {
        AppendChar(0xFFFD, FState.Text);
      }
    }
    FSkipBytes = FState.Uc;
    break;
  }
  case TRtfWordId::ChFtn:
    // The automatic number of the note that follows in the body, or of the
    // note being read after it. Whole: a mark of a hundred letters a character
    // at a time cost more than the file's own text.
    if (FState.Text.Hidden) break;
    if (FReadingNotes) {
      AppendChars(FNoteMark, FState.Text);
    } else {
      FMarkAt = static_cast<std::uint32_t>(FDoc.Text().size());
      AppendChars(FNotes.Mark(FTokens.Position(), FTokens.End()), FState.Text);
      FMarkEnd = static_cast<std::uint32_t>(FDoc.Text().size());
    }
    break;
  default: break;
  }
}

void TRtfReader::CharWord(TRtfWordId id, std::int32_t param) {
  TRtfTextState& text = FState.Text;
  TCharFormat& ch = text.Char;
  const bool on = param != 0;
  switch (id) {
  case TRtfWordId::Plain:
    ch = FPlainChar;
    text.Page = FPlainPage;
    text.Symbol = FPlainSymbol;
    FState.RtfFont = -1;
    text.Hidden = false;
    break;
  case TRtfWordId::B: ch.Bold = on; break;
  case TRtfWordId::I: ch.Italic = on; break;
  case TRtfWordId::Strike: ch.Strike = on; break;
  case TRtfWordId::StrikeD: ch.Strike = ch.DoubleStrike = on; break;
  case TRtfWordId::Ul: ch.Underline = on ? TUnderline::Single : TUnderline::None; break;
  case TRtfWordId::UlW: ch.Underline = on ? TUnderline::Words : TUnderline::None; break;
  case TRtfWordId::UlD: ch.Underline = on ? TUnderline::Dotted : TUnderline::None; break;
  case TRtfWordId::UlDash:
  case TRtfWordId::UlDashD:
  case TRtfWordId::UlDashDd:
  case TRtfWordId::UlLDash:
  case TRtfWordId::UlThDash: ch.Underline = on ? TUnderline::Dash : TUnderline::None; break;
  case TRtfWordId::UlThD:
  case TRtfWordId::UlTh: ch.Underline = on ? TUnderline::Thick : TUnderline::None; break;
  case TRtfWordId::UlDb: ch.Underline = on ? TUnderline::Double : TUnderline::None; break;
  case TRtfWordId::UlWave:
  case TRtfWordId::UlHWave:
  case TRtfWordId::UlUlDbWave: ch.Underline = on ? TUnderline::Wave : TUnderline::None; break;
  case TRtfWordId::UlNone: ch.Underline = TUnderline::None; break;
  case TRtfWordId::Super: ch.Script = TScript::Super; break;
  case TRtfWordId::Sub: ch.Script = TScript::Sub; break;
  case TRtfWordId::NoSuperSub: ch.Script = TScript::Normal; break;
  // Raised and lowered text keeps its size, unlike superscript.
  case TRtfWordId::Up: ch.Offset = static_cast<std::int16_t>(std::clamp(param, 0, 3276)); break;
  case TRtfWordId::Dn: ch.Offset = static_cast<std::int16_t>(-std::clamp(param, 0, 3276)); break;
  case TRtfWordId::Embo: ch.Effects = on ? (ch.Effects | kEmboss) & ~kEngrave : ch.Effects & ~kEmboss; break;
  case TRtfWordId::Impr: ch.Effects = on ? (ch.Effects | kEngrave) & ~kEmboss : ch.Effects & ~kEngrave; break;
  case TRtfWordId::Outl: ch.Effects = on ? ch.Effects | kOutline : ch.Effects & ~kOutline; break;
  case TRtfWordId::Shad: ch.Effects = on ? ch.Effects | kShadow : ch.Effects & ~kShadow; break;
  case TRtfWordId::Ulc: ch.UnderlineColor = FColors.At(param); break;
  case TRtfWordId::Expnd: ch.Expand = static_cast<std::int16_t>(std::clamp(param * 5, -31680, 31680)); break;
  case TRtfWordId::ExpndTw: ch.Expand = static_cast<std::int16_t>(std::clamp(param, -31680, 31680)); break;
  case TRtfWordId::CharScaleX: ch.ScaleX = static_cast<std::uint16_t>(std::clamp(param, 1, 600)); break;
  case TRtfWordId::F: SelectFont(param); return;
  case TRtfWordId::Fs: ch.SizeHalfPoints = static_cast<std::uint16_t>(std::clamp(param, 0, 0xFFFF)); break;
  case TRtfWordId::Cf: ch.Color = FColors.At(param); break;
  case TRtfWordId::Cb:
  case TRtfWordId::Highlight:
  case TRtfWordId::ChCbPat: ch.Background = FColors.At(param); break;
  // Hidden text is not part of the stored format.
  case TRtfWordId::V: text.Hidden = on; return;
  case TRtfWordId::Caps: ch.Caps = on; break;
  case TRtfWordId::SCaps: ch.SmallCaps = on; break;
  default: return;
  }
  text.CharChanged();
}

void TRtfReader::SetDocumentPage(std::int32_t number) {
  FDocPage = &TCodePage::ForNumber(number);
  // Text in the default font follows the document's page until a font table
  // gives that font a character set of its own.
  if (FFonts.Find(FDeff) == nullptr) {
    FPlainPage = FDocPage;
    FPlainSymbol = TSymbolFont::None;
    if (FState.RtfFont < 0) {
      FState.Text.Page = FDocPage;
      FState.Text.Symbol = TSymbolFont::None;
    }
  }
}

void TRtfReader::SelectFont(std::int32_t rtfFont) {
  FState.RtfFont = rtfFont;
  if (const TRtfFont* font = FFonts.Find(rtfFont)) {
    FState.Text.Char.Font = font->Index;
    FState.Text.Page = font->Page;
    FState.Text.Symbol = font->Symbol;
  } else {
    FState.Text.Char.Font = kNoFont;
    FState.Text.Page = FDocPage;
    FState.Text.Symbol = TSymbolFont::None;
  }
  FState.Text.CharChanged();
}
