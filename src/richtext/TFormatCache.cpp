#include "richtext/TFormatCache.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

// Word's own ceiling; a larger \fs would make one glyph many screens tall.
constexpr qreal kMaxFontPoints = 1638;
// Up to this size every half point is drawn as given, as files set them.
constexpr qreal kExactPoints = 36;
// Past it, sizes go in steps of this ratio.
constexpr qreal kSizeStep = 1.04;

enum : int { kBold = 1, kItalic = 2, kUnderline = 4, kStrike = 8 };

}  // namespace

qreal TFormatCache::DrawnPoints(qreal points) {
  if (points <= kExactPoints) return std::max(0.5, std::round(points * 2) / 2);
  return kExactPoints * std::pow(kSizeStep, std::round(std::log(points / kExactPoints) / std::log(kSizeStep)));
}

void TFormatCache::Reset(const TRichDocument* document, const QFont& windowFont, qreal dpi, qreal zoom) {
  FDocument = document;
  FZoom = zoom;
  FPixelsPerTwip = dpi * zoom / 1440.0;
  QFont zoomed = windowFont;
  if (windowFont.pixelSize() > 0) zoomed.setPixelSize(std::max(1, qRound(windowFont.pixelSize() * zoom)));
  else zoomed.setPointSizeF(std::max(1.0, windowFont.pointSizeF() * zoom));
  // Fonts made from another window font or zoom would never be asked for again; the
  // others serve the next document too.
  if (!(zoomed == FWindowFont)) FFonts.clear();
  FWindowFont = zoomed;
  FFormats.assign(document ? document->CharFormats().size() : 0, -1);
  FShapes.assign(FFormats.size(), -1);
  FDrawn.assign(1, QTextCharFormat());  // what a format past the table is drawn as
  FDrawnIndex.clear();
  FFaces.assign(document ? document->Fonts().size() : 0, -1);
}

const QFont& TFormatCache::Font(const TFontKey& key) {
  auto it = FFonts.find(key);
  if (it != FFonts.end()) return *it;
  if (FFonts.size() >= kMaxFonts) FFonts.clear();
  QFont font = FWindowFont;
  if (key.Face > 0) {
    font.setFamilies({FFaceNames[static_cast<std::size_t>(key.Face)]});
    font.setStyleHint(QFont::AnyStyle);
  }
  const int style = key.Style;
  if (key.Size > 0) font.setPointSizeF(key.Size / 64.0);
  font.setBold(style & kBold);
  font.setItalic(style & kItalic);
  font.setUnderline(style & kUnderline);
  font.setStrikeOut(style & kStrike);
  // Loads the font now: the kept font then holds its engine for every layout after.
  QFontMetricsF(font).height();
  return *FFonts.insert(key, font);
}

void TFormatCache::ApplyDisplay(const TCharFormat& source, QTextCharFormat& format) const {
  // Capitals are drawn, not stored: the text stays as written for search and copy.
  if (source.Caps) format.setFontCapitalization(QFont::AllUppercase);
  else if (source.SmallCaps) format.setFontCapitalization(QFont::SmallCaps);
  if (source.Expand != 0) {
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(Px(source.Expand));
  }
  if (source.ScaleX != 100) format.setFontStretch(std::clamp<int>(source.ScaleX, 1, 4000));
  if (source.Offset != 0) {
    // \up and \dn in half-points; the layout takes a share of the font's height.
    const QFont font = format.font();
    const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() / FZoom : font.pixelSize() * 0.75 / FZoom;
    format.setBaselineOffset(std::clamp(source.Offset / 2.0 / std::max(1.0, points) * 100.0, -300.0, 300.0));
  }
  if (!IsAutoColor(source.UnderlineColor)) format.setUnderlineColor(Color(source.UnderlineColor));
  // Word writes raised and sunk letters white on white: they show as light letters
  // with a dark edge, hollow letters as their edge alone.
  const QColor ink = IsAutoColor(source.Color) ? QColor(Qt::black) : Color(source.Color);
  if (source.Effects & (kEmboss | kEngrave)) {
    const bool light = ink.lightness() > 200;
    format.setForeground(light ? QColor(0xE8, 0xE8, 0xE8) : ink);
    format.setTextOutline(QPen(QColor(0x60, 0x60, 0x60), std::max(0.5, Px(10))));
  } else if (source.Effects & kOutline) {
    format.setForeground(Qt::transparent);
    format.setTextOutline(QPen(ink.lightness() > 200 ? QColor(Qt::black) : ink, std::max(0.75, Px(12))));
  }
}

int TFormatCache::Drawn(std::uint32_t index) {
  if (index >= FFormats.size()) return 0;
  int& slot = FFormats[index];
  if (slot < 0) slot = DrawnOf(FDocument->CharFormats()[index]);
  return slot;
}

int TFormatCache::Shape(std::uint32_t index) {
  if (index >= FShapes.size()) return 0;
  int& slot = FShapes[index];
  if (slot >= 0) return slot;
  const TCharFormat& source = FDocument->CharFormats()[index];
  if (!Paintable(source) ||
      (IsAutoColor(source.Color) && IsAutoColor(source.Background) && IsAutoColor(source.UnderlineColor)))
    return slot = Drawn(index);
  TCharFormat bare = source;
  bare.Color = bare.Background = bare.UnderlineColor = kAutoColor;
  return slot = DrawnOf(bare);
}

int TFormatCache::DrawnOf(const TCharFormat& source) {
  int face = 0;
  if (source.Font != kNoFont && source.Font < FFaces.size()) {
    int& known = FFaces[source.Font];
    if (known < 0) {
      const QString name = FResolver.Face(FDocument->Fonts()[source.Font]);
      const auto it = FFaceIndex.constFind(name);
      if (it != FFaceIndex.constEnd()) {
        known = *it;
      } else {
        known = name.isEmpty() ? 0 : static_cast<int>(FFaceNames.size());
        if (known > 0) {
          FFaceNames.push_back(name);
          FFaceIndex.insert(name, known);
        }
      }
    }
    face = known;
  }
  const qreal points =
      source.SizeHalfPoints > 0
          ? std::max(1.0, DrawnPoints(std::min<qreal>(source.SizeHalfPoints / 2.0, kMaxFontPoints) * FZoom))
          : 0;
  // The font's own underline, so that a layout in this font alone shows it too.
  // Double and thick lines are the layout's to draw (TRunDecorations).
  const bool fontUnderline = source.Underline == TUnderline::Single || source.Underline == TUnderline::Words;
  const int style = (source.Bold ? kBold : 0) | (source.Italic ? kItalic : 0) | (fontUnderline ? kUnderline : 0) |
                    (source.Strike && !source.DoubleStrike ? kStrike : 0);
  const TDrawnKey key{TFontKey{face, points > 0 ? qRound(points * 64) : 0, style},
                      fontUnderline ? 0 : static_cast<int>(source.Underline),
                      static_cast<int>(source.Script),
                      IsAutoColor(source.Color) ? kAutoColor : source.Color,
                      IsAutoColor(source.Background) ? kAutoColor : source.Background,
                      std::uint64_t(source.Caps) | std::uint64_t(source.SmallCaps) << 1 |
                          std::uint64_t(source.Effects) << 8 | std::uint64_t(std::uint16_t(source.Offset)) << 16 |
                          std::uint64_t(std::uint16_t(source.Expand)) << 32 | std::uint64_t(source.ScaleX) << 48,
                      IsAutoColor(source.UnderlineColor) ? kAutoColor : source.UnderlineColor};
  if (const auto known = FDrawnIndex.constFind(key); known != FDrawnIndex.constEnd()) return *known;

  QTextCharFormat format;
  format.setFont(Font(key.Font), QTextCharFormat::FontPropertiesAll);
  switch (source.Underline) {
  case TUnderline::None:
  case TUnderline::Single:
  case TUnderline::Double:
  case TUnderline::Thick:
  case TUnderline::Words: break;
  case TUnderline::Dotted: format.setUnderlineStyle(QTextCharFormat::DotLine); break;
  case TUnderline::Dash: format.setUnderlineStyle(QTextCharFormat::DashUnderline); break;
  case TUnderline::Wave: format.setUnderlineStyle(QTextCharFormat::WaveUnderline); break;
  default: format.setUnderlineStyle(QTextCharFormat::SingleUnderline); break;
  }
  if (source.Script == TScript::Super) format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  if (source.Script == TScript::Sub) format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  if (!IsAutoColor(source.Color)) format.setForeground(Color(source.Color));
  if (!IsAutoColor(source.Background)) format.setBackground(Color(source.Background));
  ApplyDisplay(source, format);
  const int slot = static_cast<int>(FDrawn.size());
  FDrawn.push_back(format);
  FDrawnIndex.insert(key, slot);
  return slot;
}

bool TFormatCache::FontOnly(std::uint32_t index) {
  if (index >= FFormats.size()) return true;
  const TCharFormat& source = FDocument->CharFormats()[index];
  return IsAutoColor(source.Color) && IsAutoColor(source.Background) && source.Script == TScript::Normal &&
         !source.Caps && !source.SmallCaps && source.Effects == 0 && source.Offset == 0 && source.Expand == 0 &&
         source.ScaleX == 100 && IsAutoColor(source.UnderlineColor) &&
         (source.Underline == TUnderline::None || source.Underline == TUnderline::Single ||
          source.Underline == TUnderline::Double || source.Underline == TUnderline::Thick ||
          source.Underline == TUnderline::Words);
}
