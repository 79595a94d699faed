#pragma once

#include "richtext/TLaidBlock.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;
class TPictureCache;

// What a painted block shows as selected: document positions [Start, End).
struct TSelectionPaint {
  std::uint32_t Start = 0;
  std::uint32_t End = 0;
  QColor Background;
  QColor Foreground;
  // The selection crosses cells: every cell it touches shows selected whole.
  bool WholeCells = false;
};

// How one laid-out paragraph is painted: which part shows selected, and in what.
struct TParagraphPaint {
  // The selected part of its layout's text, [SelectedFrom, SelectedTo); empty if none.
  int SelectedFrom = 0;
  int SelectedTo = 0;
  QColor TextColor;  // of text in no colour of its own
  const TSelectionPaint* Selection = nullptr;
  // Lines outside this are not drawn.
  QRectF Clip;
  // The selection runs past the paragraph's end, which shows as a narrow mark.
  bool MarkEnd = false;
};

// Draws a paragraph at origin (its layout's position is from there): shadows behind
// the letters, the layout and the letters painted in colours of their own, lines,
// leaders, pictures and the selection.
void DrawParagraph(QPainter& painter, QPointF origin, const TLaidParagraph& paragraph, const TParagraphPaint& paint,
                   TPictureCache& pictures);
