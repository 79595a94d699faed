#include "richtext/TFormatCache.h"

#include <algorithm>

namespace {

// Word's own ceiling; a larger \fs would make one glyph many screens tall.
constexpr qreal kMaxFontPoints = 1638;

}  // namespace

void TFormatCache::Reset(const TRichDocument* document, const QFont& windowFont, qreal dpi, qreal zoom) {
  FDocument = document;
  FZoom = zoom;
  FPixelsPerTwip = dpi * zoom / 1440.0;
  FWindowFont = windowFont;
  if (windowFont.pixelSize() > 0)
    FWindowFont.setPixelSize(std::max(1, qRound(windowFont.pixelSize() * zoom)));
  else
    FWindowFont.setPointSizeF(std::max(1.0, windowFont.pointSizeF() * zoom));
  FFormats.assign(document ? document->CharFormats().size() : 0, std::nullopt);
}

const QTextCharFormat& TFormatCache::CharFormat(std::uint32_t index) {
  static const QTextCharFormat kEmpty;
  if (index >= FFormats.size()) return kEmpty;
  std::optional<QTextCharFormat>& slot = FFormats[index];
  if (slot) return *slot;

  const TCharFormat& source = FDocument->CharFormats()[index];
  QFont font = FWindowFont;
  if (source.Font != kNoFont && source.Font < FDocument->Fonts().size()) {
    const TFontInfo& info = FDocument->Fonts()[source.Font];
    // A missing face is replaced by one of its kind (serif for serif), not by the window font.
    if (!info.Name.isEmpty()) font.setFamilies({info.Name});
    switch (info.Family) {
      case TFontFamily::Roman: font.setStyleHint(QFont::Serif); break;
      case TFontFamily::Swiss: font.setStyleHint(QFont::SansSerif); break;
      case TFontFamily::Modern: font.setStyleHint(QFont::Monospace); break;
      case TFontFamily::Script: font.setStyleHint(QFont::Cursive); break;
      case TFontFamily::Decor: font.setStyleHint(QFont::Decorative); break;
      default: break;
    }
  }
  if (source.SizeHalfPoints > 0)
    font.setPointSizeF(std::max(1.0, std::min<qreal>(source.SizeHalfPoints / 2.0, kMaxFontPoints) * FZoom));
  font.setBold(source.Bold);
  font.setItalic(source.Italic);
  font.setStrikeOut(source.Strike);

  QTextCharFormat format;
  format.setFont(font, QTextCharFormat::FontPropertiesAll);
  switch (source.Underline) {
    case TUnderline::None: break;
    case TUnderline::Single:
    case TUnderline::Double:
    case TUnderline::Thick:
    case TUnderline::Words:
      // The font's own underline, so that a layout in this font alone shows it too.
      font.setUnderline(true);
      format.setFont(font, QTextCharFormat::FontPropertiesAll);
      break;
    case TUnderline::Dotted: format.setUnderlineStyle(QTextCharFormat::DotLine); break;
    case TUnderline::Dash: format.setUnderlineStyle(QTextCharFormat::DashUnderline); break;
    case TUnderline::Wave: format.setUnderlineStyle(QTextCharFormat::WaveUnderline); break;
    default: format.setUnderlineStyle(QTextCharFormat::SingleUnderline); break;
  }
  if (source.Script == TScript::Super) format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  if (source.Script == TScript::Sub) format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  if (!IsAuto(source.Color)) format.setForeground(Color(source.Color));
  if (!IsAuto(source.Background)) format.setBackground(Color(source.Background));
  slot = format;
  return *slot;
}

bool TFormatCache::FontOnly(std::uint32_t index) {
  if (index >= FFormats.size()) return true;
  const TCharFormat& source = FDocument->CharFormats()[index];
  return IsAuto(source.Color) && IsAuto(source.Background) && source.Script == TScript::Normal &&
         (source.Underline == TUnderline::None || source.Underline == TUnderline::Single ||
          source.Underline == TUnderline::Double || source.Underline == TUnderline::Thick ||
          source.Underline == TUnderline::Words);
}
