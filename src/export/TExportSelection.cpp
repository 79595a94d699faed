#include "export/TExportSelection.h"

#include "document/DocumentQueries.h"

#include <algorithm>

TExportSelection::TExportSelection(const TRichDocument& document, std::uint32_t start, std::uint32_t end)
    : FDocument(document) {
  const std::uint32_t size = static_cast<std::uint32_t>(document.Text().size());
  end = std::min(end, size);
  if (start >= end || document.Blocks().empty()) return;
  FLength = end - start;
  const bool whole = CrossesCells(document, start, end);
  const std::vector<TBlock>& blocks = document.Blocks();
  const std::size_t last = document.BlockAt(end - 1);
  // A selection ending at the start of a row takes that row's first cell.
  const std::size_t lastRow = whole ? document.BlockAt(end) : last;
  for (std::size_t b = document.BlockAt(start); b <= lastRow; ++b) {
    const TBlock& block = blocks[b];
    const std::uint32_t blockEnd = block.Start + block.Length;
    const bool isRow = RowOf(document, block) != nullptr;
    if (b > last && !isRow) break;
    if (isRow && whole) {
      if (const TItem item = TouchedCells(block.Row, start, end); item.EndCell > item.FirstCell) FItems.push_back(item);
    } else if (const std::int64_t cell = isRow ? CellAt(document, start) : -1; cell >= 0) {
      FItems.push_back(TItem{start, end, document.Cells()[static_cast<std::size_t>(cell)].ParaFormat});
    } else if (!isRow) {
      FItems.push_back(TItem{std::max(start, block.Start), std::min(end, blockEnd), block.ParaFormat});
    }
    FLineBreakAfter = end > blockEnd;
  }
}

TExportSelection::TItem TExportSelection::TouchedCells(std::int32_t row, std::uint32_t start, std::uint32_t end) const {
  // Cells touched by the selection; an empty cell counts when the selection holds its place.
  const std::span<const TCell> cells = CellsOf(FDocument, *RowOf(FDocument, row));
  const std::uint32_t count = static_cast<std::uint32_t>(cells.size());
  TItem item;
  item.Row = row;
  item.FirstCell = count;
  for (std::uint32_t c = 0; c < count; ++c) {
    // As the view shows it: the cells at both ends count even with the caret at their edge.
    const bool touched = cells[c].Start <= end && cells[c].Start + cells[c].Length >= start;
    if (!touched) continue;
    item.FirstCell = std::min(item.FirstCell, c);
    item.EndCell = c + 1;
  }
  return item;
}
