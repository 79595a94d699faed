#pragma once

#include "richtext/TLaidBlock.h"
#include "richtext/TParagraphPainter.h"

class QPainter;

// Draws a laid-out block with its top-left corner at origin, in the painter's pen
// colour for text of no colour of its own: shading, the selection, each paragraph,
// then the borders of its frame and of its cells. Lines outside clip are left out.
void DrawBlock(QPainter& painter, const TLaidBlock& block, QPointF origin, const TSelectionPaint& selection,
               const QRectF& clip);
