/*
 * Answers questions about rows, cells and paragraphs from the document's tables, changing nothing.
 * A position leads to its block, the block to its row, and the row to a slice of the cell table;
 * the paragraph functions then narrow that to the text between CR LF pairs. Merged spans are
 * counted from row formats instead of positions.
 */
#include "document/DocumentQueries.h"

#include "document/LastAtOrBefore.h"

// Both ends are clamped to the table, so a row claiming too much gives a shorter or empty span:
// FirstCell 5 and CellCount 4 with 7 cells gives cells 5 and 6.
std::span<const TCell> CellsOf(const TRichDocument& document, const TRow& row) {
  const std::vector<TCell>& cells = document.Cells();
  const std::size_t first = std::min<std::size_t>(row.FirstCell, cells.size());
  const std::size_t last = std::min<std::size_t>(std::size_t{row.FirstCell} + row.CellCount, cells.size());
  return std::span<const TCell>(cells.data() + first, last - first);
}

std::int64_t CellAt(const TRichDocument& document, std::uint32_t pos) {
  if (document.Blocks().empty()) return -1;
  const TRow* row = RowOf(document, document.Blocks()[document.BlockAt(pos)]);
  if (!row) return -1;
  // A span, not a subrange: clang 14's ranges take no subrange of libstdc++ 12, and the fuzzer builds with it.
  const std::span<const TCell> rowCells = CellsOf(document, *row);
  const auto it = LastAtOrBefore(rowCells, pos, &TCell::Start);
  // The cell's end still counts as inside it: with Start 4 and Length 3, pos 7 belongs to the
  // cell, so a range ending there does not cross out of it.
  if (it == rowCells.end() || pos > it->Start + it->Length) return -1;
  // rowCells views the document's own cell vector, so this difference is an index into the whole
  // table, not into the row.
  return static_cast<std::int64_t>(&*it - document.Cells().data());
}

bool CrossesCells(const TRichDocument& document, std::uint32_t start, std::uint32_t end) {
  if (start >= end || document.Blocks().empty()) return false;
  const std::int64_t first = CellAt(document, start), last = CellAt(document, end);
  if (first >= 0 || last >= 0) return first != last;
  return document.BlockAt(start) != document.BlockAt(end);
}

std::pair<std::uint32_t, std::uint32_t> ParagraphBounds(const TRichDocument& document, std::uint32_t pos) {
  const QString& text = document.Text();
  if (text.isEmpty() || document.Blocks().empty()) return {0, 0};
  const TBlock& block = document.Blocks()[document.BlockAt(pos)];
  std::uint32_t from = block.Start, to = block.Start + block.Length;
  if (const std::int64_t cell = CellAt(document, pos); cell >= 0) {
    from = document.Cells()[static_cast<std::size_t>(cell)].Start;
    to = from + document.Cells()[static_cast<std::size_t>(cell)].Length;
  }
  to = std::min<std::uint32_t>(to, static_cast<std::uint32_t>(text.size()));
  pos = std::clamp(pos, from, to);
  // Walks back to just after the nearest CR LF. In a cell at 10 holding ab, CR LF, cd, pos 15
  // stops at 14 and the result is {14, 16}. Stopping at from + 1 keeps start - 2 from reading
  // before the range.
  std::uint32_t start = pos;
  while (start > from + 1 && !(text[start - 1] == u'\n' && text[start - 2] == u'\r')) --start;
  if (start == from + 1) start = from;
  return {start, ParagraphEnd(text, pos, to)};
}

std::uint32_t ParagraphFormatAt(const TRichDocument& document, std::uint32_t pos) {
  if (document.Blocks().empty()) return 0;
  const TBlock& block = document.Blocks()[document.BlockAt(pos)];
  const std::int64_t cell = CellAt(document, pos);
  if (cell < 0) return block.ParaFormat;
  // A cell's paragraphs but its last are found by the CR LF that ends them.
  const TCell& c = document.Cells()[static_cast<std::size_t>(cell)];
  const std::uint32_t end = ParagraphBounds(document, pos).second;
  return end < c.Start + c.Length ? document.CellParagraphFormat(end, c.ParaFormat) : c.ParaFormat;
}

namespace {

// A file may merge any number of rows; a screen reader is told no more than this many.
constexpr std::uint32_t kMaxSpannedRows = 4096;

// Null means no such block, a plain paragraph, or a column missing from the row or its format; it
// ends either loop in CellSpan.
const TCellFormat* CellFormatOf(const TRichDocument& document, std::size_t block, std::uint32_t column) {
  if (block >= document.Blocks().size()) return nullptr;
  const TRow* row = RowOf(document, document.Blocks()[block]);
  if (!row || column >= row->CellCount) return nullptr;
  const std::vector<TCellFormat>& cells = document.RowFormatAt(row->RowFormat).Cells;
  return column < cells.size() ? &cells[column] : nullptr;
}

}  // namespace

TCellSpan CellSpan(const TRichDocument& document, std::size_t block, std::uint32_t column) {
  TCellSpan span;
  const TCellFormat* format = CellFormatOf(document, block, column);
  if (!format) return span;
  // First, Continue, Continue and then another value gives Columns 3. A cell not marked First
  // keeps 1 in that direction.
  if (format->HorzMerge == TMerge::First)
    while (const TCellFormat* next = CellFormatOf(document, block, column + span.Columns)) {
      if (next->HorzMerge != TMerge::Continue) break;
      ++span.Columns;
    }
  if (format->VertMerge == TMerge::First)
    while (span.Rows < kMaxSpannedRows) {
      // The rows must be consecutive blocks: a plain paragraph between them gives null and ends
      // the span.
      const TCellFormat* below = CellFormatOf(document, block + span.Rows, column);
      if (!below || below->VertMerge != TMerge::Continue) break;
      ++span.Rows;
    }
  return span;
}
