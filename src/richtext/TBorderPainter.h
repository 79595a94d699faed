#pragma once

#include "document/TRichDocument.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

// Paragraph and cell borders: how thick each kind is, and how it is drawn.

inline bool HasLine(const TBorder& border) { return border.Style != TBorderStyle::None; }

// The border's strokes together, from its outer edge to its inner one, in pixels.
qreal BorderThickness(const TBorder& border, qreal pixelsPerTwip);

// Draws one side of a border along from..to (the outer row or column of pixels),
// its strokes stacked towards inward, a unit vector along an axis; an automatic
// colour is autoColor.
void DrawBorderSide(QPainter& painter, const TBorder& border, QPointF from, QPointF to, QPointF inward,
                    qreal pixelsPerTwip, QColor autoColor);

// The sides of a rectangle's borders that are drawn; a side left null is not.
struct TBorderSides {
  const TBorder* Top = nullptr;
  const TBorder* Left = nullptr;
  const TBorder* Right = nullptr;
  const TBorder* Bottom = nullptr;
  // Drawn after the left and right sides, as cells draw it; a paragraph's frame draws
  // its top and bottom first.
  bool BottomLast = false;
};
// Draws them on the outer rows and columns of pixels of rect, each inward.
void DrawBorders(QPainter& painter, const QRectF& rect, const TBorderSides& sides, qreal pixelsPerTwip,
                 QColor autoColor);
