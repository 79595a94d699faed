#pragma once

#include "document/TRichDocument.h"

#include <QColor>
#include <QPointF>
#include <QTextCharFormat>

#include <optional>
#include <vector>

class QPainter;
class QTextLayout;

// What a run shows that its font cannot draw: a double or thick underline, a
// double strike-through, a shadow. The font's own underline and strike-through
// are left off for these (TFormatCache), so each is drawn once, here, whether
// the layout has a table of formats or one plain font.
struct TRunDecoration {
  enum : std::uint8_t { kDoubleUnderline = 1, kThickUnderline = 2, kDoubleStrike = 4, kDropShadow = 8 };
  int From = 0, To = 0;  // in the layout's text
  std::uint8_t Kinds = 0;
  QColor Color;      // the text's, invalid for the view's
  QColor LineColor;  // the underline's (\ulc), invalid for the text's
  qreal UnderlinePos = 1, LineWidth = 1, StrikePos = 4, PixelSize = 16;  // of the run's font
};

// Whether a run of this format has any: most have none, and are passed over.
inline bool HasRunDecoration(const TCharFormat& source) {
  return source.Underline == TUnderline::Double || source.Underline == TUnderline::Thick || source.DoubleStrike ||
         (source.Effects & kShadow) != 0;
}

// The decorations of a run of format source drawn as format, over [from, to).
std::optional<TRunDecoration> RunDecoration(const TCharFormat& source, const QTextCharFormat& format, int from, int to);

// Draws the decorations of a laid-out text at its position at: the shadows,
// which go behind the letters, or the lines, which go over them.
void DrawRunDecorations(QPainter& painter, QPointF at, const QTextLayout& layout,
                        const std::vector<TRunDecoration>& decorations, QColor textColor, bool behind);
