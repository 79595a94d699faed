#pragma once

#include "document/TRichDocument.h"
#include "richtext/TFontResolver.h"
#include "richtext/TRunShape.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QTextCharFormat>

#include <optional>
#include <vector>

// Turns the document's interned formats into Qt's, once per format, and converts
// twips into device pixels at the current resolution and zoom. Each distinct face,
// size and style becomes one font kept here, so that a layout of many formats
// loads each font once rather than once per letter.
class TFormatCache {
public:
  void Reset(const TRichDocument* document, const QFont& windowFont, qreal dpi, qreal zoom);

  const QTextCharFormat& CharFormat(std::uint32_t index) { return FDrawn[static_cast<std::size_t>(Drawn(index))]; }
  // Which distinct drawn format a format is: formats that differ only where the view
  // does not show it (two names of one face) draw alike and share one.
  int Drawn(std::uint32_t index);
  // Whether the format is wholly said by its font: no colour, highlight or raised text.
  bool FontOnly(std::uint32_t index);
  // Which distinct format a run is laid out in. A paintable format's colours take no
  // part in laying it out: runs that differ only in colour share one shape and are
  // shaped as one range, their colours applied when drawn (TParagraphPainter).
  int Shape(std::uint32_t index);
  const QTextCharFormat& ShapeFormat(std::uint32_t index) { return FDrawn[static_cast<std::size_t>(Shape(index))]; }
  // The colours a run is drawn in; a colour of 0 alpha where the format has none of its own.
  struct TInk {
    QRgb Foreground = 0;
    QRgb Background = 0;
    QRgb Underline = 0;
    bool operator==(const TInk&) const = default;
  };
  TInk Ink(std::uint32_t index) const {
    if (index >= FFormats.size()) return {};
    const TCharFormat& source = FDocument->CharFormats()[index];
    return TInk{Rgb(source.Color), Rgb(source.Background), Rgb(source.UnderlineColor)};
  }
  const QFont& WindowFont() const { return FWindowFont; }
  qreal Px(std::int32_t twips) const { return twips * FPixelsPerTwip; }
  qreal Zoom() const { return FZoom; }

  static QColor Color(TColorRef color) { return QColor::fromRgb(color & 0xFFFFFFu); }
  // The colour as drawn, 0 for an automatic one.
  static QRgb Rgb(TColorRef color) { return IsAutoColor(color) ? QRgb(0) : QRgb(0xFF000000u | (color & 0xFFFFFFu)); }

  // Fonts kept at once: more than any real document uses, few enough that a file of
  // a different size for every letter cannot hold a font engine per letter.
  static constexpr qsizetype kMaxFonts = 512;
  // The size a font of points points is drawn at: sizes are rounded to fewer, the
  // larger the coarser, as no one tells 200 pt from 201 pt.
  static qreal DrawnPoints(qreal points);

private:
  struct TFontKey {
    int Face = 0;   // index into FFaceNames
    int Size = 0;   // 1/64 pt
    int Style = 0;  // bold, italic, underline, strike-out bits
    bool operator==(const TFontKey&) const = default;
  };
  friend std::size_t qHash(const TFontKey& key, std::size_t seed) {
    return qHashMulti(seed, key.Face, key.Size, key.Style);
  }

  const QFont& Font(const TFontKey& key);

  const TRichDocument* FDocument = nullptr;
  QFont FWindowFont;  // already zoomed
  qreal FPixelsPerTwip = 96.0 / 1440.0;
  qreal FZoom = 1.0;
  struct TDrawnKey {
    TFontKey Font;
    int Underline = 0;
    int Script = 0;
    TColorRef Color = kAutoColor;
    TColorRef Background = kAutoColor;
    std::uint64_t Display = 0;  // capitals, effects, offset, spacing and width, packed
    TColorRef UnderlineColor = kAutoColor;
    bool operator==(const TDrawnKey&) const = default;
  };
  void ApplyDisplay(const TCharFormat& source, QTextCharFormat& format) const;
  int DrawnOf(const TCharFormat& source);
  friend std::size_t qHash(const TDrawnKey& key, std::size_t seed) {
    return qHashMulti(seed, key.Font.Face, key.Font.Size, key.Font.Style, key.Underline, key.Script, key.Color,
                      key.Background, key.Display, key.UnderlineColor);
  }

  std::vector<int> FFormats;  // per format, its drawn format or -1 before it is asked for
  std::vector<int> FShapes;   // per format, the drawn format it is laid out in, or -1
  std::vector<QTextCharFormat> FDrawn;
  QHash<TDrawnKey, int> FDrawnIndex;
  std::vector<int> FFaces;  // per font entry, its face in FFaceNames, or -1 before it is asked for
  // The installed faces met, the window font's own (empty) first: few, and kept, as fonts are.
  std::vector<QString> FFaceNames{QString()};
  QHash<QString, int> FFaceIndex;
  TFontResolver FResolver;  // kept across documents: the system's fonts stay
  QHash<TFontKey, QFont> FFonts;
};
