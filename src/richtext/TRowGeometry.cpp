#include "richtext/TRowGeometry.h"

#include "richtext/TBorderPainter.h"
#include "richtext/TFormatCache.h"
#include "richtext/TTwips.h"

#include <algorithm>
#include <cmath>

namespace {

// Space above and below a cell's text where the file gives none: a 1 px border's line,
// which the office suite sets the text below.
constexpr qreal kCellPadding = 1;
// A cell without a \cellx gets this width.
constexpr std::int32_t kDefaultCellTwips = 1440;

}  // namespace

const TCellFormat& CellFormatOf(const TRowFormat& row, std::size_t i) {
  static const TCellFormat kDefault;
  return i < row.Cells.size() ? row.Cells[i] : kDefault;
}

TRowEdges RowEdges(const TRowFormat& row, std::size_t cellCount, const TFormatCache& formats) {
  TRowEdges edges;
  // \trleft and \cellx place the cells' text; their borders stand left of it by the
  // row's left padding, as the office suite sets a row out. Only a row the file sets
  // out left of the margin (\trleft below 0) goes past it; any other keeps its left
  // border on the margin, as our chapters have always been shown.
  const qreal padding = row.Padding.Left != kNoPadding ? formats.Px(std::max<std::int16_t>(0, row.Padding.Left))
                                                       : std::max(0.0, formats.Px(ClampTwips(row.Gap)));
  const qreal left = formats.Px(ClampTwips(row.Left));
  const qreal outset = left < 0 ? padding : std::min(padding, left);
  edges.Left = std::round(left - outset);
  qreal prevRight = edges.Left;
  cellCount = std::min(cellCount, kMaxRowCells);
  for (std::size_t i = 0; i < cellCount; ++i) {
    const bool defined = i < row.Cells.size();
    qreal right = defined ? std::round(formats.Px(ClampTwips(row.Cells[i].RightEdge)) - outset)
                          : prevRight + std::round(formats.Px(kDefaultCellTwips));
    // A merged cell that repeats the edge before it takes no width.
    const bool merged = defined && row.Cells[i].HorzMerge == TMerge::Continue && i > 0;
    right = std::max(right, prevRight + (merged ? 0 : kMinCellWidth));
    edges.Rights.push_back(right);
    prevRight = right;
  }
  return edges;
}

std::size_t LaidOutCellCount(const TRichDocument& document, const TRow& row) {
  const std::size_t cells = document.Cells().size();
  const std::size_t first = std::min<std::size_t>(row.FirstCell, cells);
  return std::min({static_cast<std::size_t>(row.CellCount), cells - first, kMaxRowCells});
}

qreal AlignShift(const TRowFormat& row, qreal width, qreal right) {
  if (row.Align == TAlign::Center) return std::max(0.0, std::round((width - right) / 2));
  if (row.Align == TAlign::Right) return std::max(0.0, std::round(width - right));
  return 0;
}

std::vector<TBoxEdge> BoxEdges(const TRowFormat& row, std::size_t cellCount, const TFormatCache& formats, qreal width) {
  const TRowEdges edges = RowEdges(row, cellCount, formats);
  std::vector<TBoxEdge> boxes;
  qreal prevRight = edges.Left;
  for (std::size_t i = 0; i < edges.Rights.size(); ++i) {
    const TCellFormat& format = CellFormatOf(row, i);
    if (format.HorzMerge == TMerge::Continue && !boxes.empty()) boxes.back().Right = edges.Rights[i];
    else boxes.push_back(TBoxEdge{prevRight, edges.Rights[i], i, &format});
    prevRight = edges.Rights[i];
  }
  const qreal shift = AlignShift(row, width, prevRight);
  for (TBoxEdge& box : boxes) {
    box.Left += shift;
    box.Right += shift;
  }
  return boxes;
}

TInsets CellInsets(const TRowFormat& row, const TCellFormat& cell, qreal boxWidth, const TFormatCache& formats) {
  const qreal gap = std::max(0.0, formats.Px(ClampTwips(row.Gap)));
  // Where the file gives no space beside the text, none is added, as the office suite
  // adds none: the text only keeps off the border's own line.
  const qreal pixelsPerTwip = formats.Px(1);
  auto pad = [&](std::int16_t cellPad, std::int16_t rowPad, qreal fallback) {
    if (cellPad != kNoPadding) return formats.Px(std::max<std::int16_t>(0, cellPad));
    if (rowPad != kNoPadding) return formats.Px(std::max<std::int16_t>(0, rowPad));
    return fallback;
  };
  auto side = [&](std::int16_t cellPad, std::int16_t rowPad, const TBorder& border) {
    return std::min(std::max(pad(cellPad, rowPad, gap), BorderThickness(border, pixelsPerTwip)), boxWidth / 4);
  };
  return TInsets{side(cell.Padding.Left, row.Padding.Left, cell.Left),
                 pad(cell.Padding.Top, row.Padding.Top, kCellPadding),
                 side(cell.Padding.Right, row.Padding.Right, cell.Right),
                 pad(cell.Padding.Bottom, row.Padding.Bottom, kCellPadding)};
}

qreal RowHeight(const TRowFormat& row, qreal tallest, const TFormatCache& formats) {
  // \trrh: a positive height is the least the row takes, a negative one exactly what it takes.
  const qreal rowHeight = std::round(formats.Px(std::min(std::abs(ClampTwips(row.Height)), kMaxTwips)));
  if (row.Height < 0) return std::max(1.0, rowHeight);
  return std::max(std::ceil(tallest), row.Height > 0 ? rowHeight : 0.0);
}

bool LeavesTopEdge(const TRowFormat& above) {
  return std::none_of(above.Cells.begin(), above.Cells.end(),
                      [](const TCellFormat& c) { return c.Bottom.Style != TBorderStyle::None; });
}
