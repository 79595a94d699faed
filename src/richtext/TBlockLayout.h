#pragma once

#include "richtext/TLaidBlock.h"
#include "richtext/TLayoutContext.h"
#include "richtext/TParagraphPainter.h"
#include "richtext/TRowGeometry.h"
#include "richtext/TViewBlock.h"

#include <QPointF>
#include <QRectF>

#include <utility>
#include <vector>

class QPainter;

// What a block is laid out as: the view block, the blocks shown just before and after
// it (they decide contextual spacing and shared edges), how it meets the cuts beside
// it, and the vertical merges a row takes part in.
struct TLayoutRequest {
  explicit TLayoutRequest(const TViewBlock& block) : Block(block) {}

  TViewBlock Block;
  const TViewBlock* Above = nullptr;
  const TViewBlock* Below = nullptr;
  TCutSides Cut;
  const TRowMerges* Merges = nullptr;
};

// One block laid out: a paragraph, or a table row whose cells each hold one or more
// paragraphs. Coordinates are relative to the block's top-left corner. The view makes
// them in one place (TBlockLayouter).
class TBlockLayout {
public:
  TBlockLayout(const TLayoutContext& context, const TLayoutRequest& request);

  qreal Height() const { return FBlock.Height; }
  // The paragraph layouts it holds: the cost the cache counts.
  std::size_t ParagraphCount() const { return FBlock.Paragraphs.size(); }
  std::uint32_t Start() const { return FBlock.Start; }
  std::uint32_t End() const { return FBlock.End; }
  // Of a row measured for TRowSpans (TLaidBlock).
  qreal OwnHeight() const { return FBlock.OwnHeight; }
  qreal SliceNeed(std::size_t slice) const { return slice < FBlock.SliceNeeds.size() ? FBlock.SliceNeeds[slice] : 0; }

  void Draw(QPainter& painter, QPointF origin, const TSelectionPaint& selection, const QRectF& clip) const;
  // The document position nearest to a point.
  std::uint32_t HitTest(QPointF point) const;
  // The caret's rectangle at a document position inside this block.
  QRectF CaretRect(std::uint32_t pos) const;
  // The tops of the block's lines, for scrolling line by line; a table row is one line.
  std::vector<qreal> LineTops() const;
  // Where the lines of a paragraph begin, as document positions; a table row has none.
  std::vector<std::uint32_t> LineStarts() const;
  // The first and last positions of the visual line holding pos.
  std::pair<std::uint32_t, std::uint32_t> LineBounds(std::uint32_t pos) const;

private:
  void LayOutPlainParagraph(const TLayoutContext& context, const TLayoutRequest& request);
  const TLaidParagraph& ParagraphAt(std::uint32_t pos) const;
  std::uint32_t HitParagraph(const TLaidParagraph& paragraph, QPointF point) const;

  TLaidBlock FBlock;
};
