#pragma once

#include "document/TRichDocument.h"

#include <QColor>
#include <QFont>
#include <QTextCharFormat>

#include <optional>
#include <vector>

// Turns the document's interned formats into Qt's, once per format, and converts
// twips into device pixels at the current resolution and zoom.
class TFormatCache {
public:
  void Reset(const TRichDocument* document, const QFont& windowFont, qreal dpi, qreal zoom);

  const QTextCharFormat& CharFormat(std::uint32_t index);
  // Whether the format is wholly said by its font: no colour, highlight or raised text.
  bool FontOnly(std::uint32_t index);
  const QFont& WindowFont() const { return FWindowFont; }
  qreal Px(std::int32_t twips) const { return twips * FPixelsPerTwip; }
  qreal Zoom() const { return FZoom; }

  static QColor Color(TColorRef color) { return QColor::fromRgb(color & 0xFFFFFFu); }
  static bool IsAuto(TColorRef color) { return (color & kAutoColor) != 0; }

private:
  const TRichDocument* FDocument = nullptr;
  QFont FWindowFont;  // already zoomed
  qreal FPixelsPerTwip = 96.0 / 1440.0;
  qreal FZoom = 1.0;
  std::vector<std::optional<QTextCharFormat>> FFormats;
};
