#pragma once

// The rules a TRichDocument keeps, whoever built or cut it, and which the view
// relies on. One statement of them for the tests and the fuzzer alike; Qt Core
// only, so the fuzzer can include it.

#include "document/TRichDocument.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace DocumentInvariants {

inline bool IsBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// Empty when text[from, to) holds CR and LF only as whole CR LF pairs, and none
// at all unless pairsAllowed (a plain paragraph has none: its end is its break).
inline QString BreaksIn(const QString& text, std::uint32_t from, std::uint32_t to, bool pairsAllowed) {
  for (std::uint32_t i = from; i < to; ++i) {
    if (!IsBreak(text[i])) continue;
    if (!pairsAllowed) return QStringLiteral("a line break at %1 inside a paragraph").arg(i);
    if (text[i] != u'\r' || i + 1 >= to || text[i + 1] != u'\n') return QStringLiteral("half a CR LF at %1").arg(i);
    ++i;
  }
  return QString();
}

// The cells [first, first + count) of cells tile the row text [start, end): one tab
// between cells, and a cell's own paragraphs apart by whole CR LF pairs. what names
// the row in what it reports.
inline QString CellsTile(const TRichDocument& doc, std::uint32_t start, std::uint32_t end,
                         const std::vector<TCell>& cells, std::uint32_t first, std::uint32_t count,
                         const QString& what) {
  const QString& text = doc.Text();
  if (first > cells.size() || count > cells.size() - first) return what + QStringLiteral(": cells past the table");
  std::uint32_t at = start;
  for (std::uint32_t c = first; c < first + count; ++c) {
    const TCell& cell = cells[c];
    if (c > first) {
      if (at >= text.size() || text[at] != u'\t') return what + QStringLiteral(": no tab before cell %1").arg(c);
      ++at;
    }
    if (cell.Start != at) return what + QStringLiteral(": cell %1 starts at %2, not %3").arg(c).arg(cell.Start).arg(at);
    if (cell.Length > end - at) return what + QStringLiteral(": cell %1 past its row").arg(c);
    if (cell.ParaFormat >= doc.ParaFormats().size()) return what + QStringLiteral(": cell %1 paragraph format").arg(c);
    const QString broken = BreaksIn(text, cell.Start, cell.Start + cell.Length, true);
    if (!broken.isEmpty()) return what + QStringLiteral(": cell %1: %2").arg(c).arg(broken);
    at = cell.Start + cell.Length;
  }
  if (at != end) return what + QStringLiteral(" ends at %1, its cells at %2").arg(end).arg(at);
  return QString();
}

inline QString CellsOf(const TRichDocument& doc, const TBlock& block) {
  const TRow& row = doc.Rows()[static_cast<std::size_t>(block.Row)];
  return CellsTile(doc, block.Start, block.Start + block.Length, doc.Cells(), row.FirstCell, row.CellCount,
                   QStringLiteral("row %1").arg(block.Row));
}

// Nested rows: each lies in one cell of the depth above it (an outer row's cell
// for depth 2) as one item of its paragraphs: it begins where that cell or one of
// its paragraphs begins, and the cell ends or a CR LF comes right after it. Rows
// overlap only by holding one another, and every nested cell is one row's.
inline QString NestedRowsOf(const TRichDocument& doc) {
  const QString& text = doc.Text();
  const auto size = static_cast<std::uint32_t>(text.size());
  const auto& rows = doc.NestedRows();
  const auto& cells = doc.NestedCells();
  std::vector<std::size_t> holders;  // the rows around the one looked at, outermost first
  std::vector<bool> taken(cells.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TNestedRow& r = rows[i];
    if (i > 0 && r.Start < rows[i - 1].Start) return QStringLiteral("nested row %1 out of order").arg(i);
    if (r.Depth < 2 || r.Depth > TRichDocument::kMaxNestDepth)
      return QStringLiteral("nested row %1 depth %2").arg(i).arg(r.Depth);
    if (r.RowFormat >= doc.RowFormats().size()) return QStringLiteral("nested row %1 format").arg(i);
    if (r.Start > size || r.Length > size - r.Start) return QStringLiteral("nested row %1 past the text").arg(i);
    if (r.CellCount == 0 || r.FirstCell > cells.size() || r.CellCount > cells.size() - r.FirstCell)
      return QStringLiteral("nested row %1 cells").arg(i);
    for (std::uint32_t c = r.FirstCell; c < r.FirstCell + r.CellCount; ++c) {
      if (taken[c]) return QStringLiteral("nested cell %1 in two rows").arg(c);
      taken[c] = true;
    }
    const std::uint32_t end = r.Start + r.Length;
    while (!holders.empty() && (rows[holders.back()].Depth >= r.Depth ||
                                rows[holders.back()].Start + rows[holders.back()].Length < r.Start)) {
      if (rows[holders.back()].Start + rows[holders.back()].Length >= r.Start)
        return QStringLiteral("nested row %1 overlaps row %2").arg(i).arg(holders.back());
      holders.pop_back();
    }
    // The cell that holds it.
    const std::vector<TCell>* holderCells = &doc.Cells();
    std::uint32_t first = 0, count = 0;
    if (r.Depth == 2) {
      const TBlock& block = doc.Blocks()[doc.BlockAt(r.Start)];
      if (block.Row < 0) return QStringLiteral("nested row %1 outside a row").arg(i);
      first = doc.Rows()[static_cast<std::size_t>(block.Row)].FirstCell;
      count = doc.Rows()[static_cast<std::size_t>(block.Row)].CellCount;
    } else {
      if (holders.empty() || rows[holders.back()].Depth != r.Depth - 1)
        return QStringLiteral("nested row %1 without its holder").arg(i);
      holderCells = &cells;
      first = rows[holders.back()].FirstCell;
      count = rows[holders.back()].CellCount;
    }
    const TCell* holder = nullptr;
    for (std::uint32_t c = first; c < first + count; ++c) {
      const TCell& cell = (*holderCells)[c];
      if (cell.Start <= r.Start && end <= cell.Start + cell.Length) holder = &cell;
    }
    if (!holder) return QStringLiteral("nested row %1 in no cell").arg(i);
    const std::uint32_t holderEnd = holder->Start + holder->Length;
    if (r.Start != holder->Start &&
        !(r.Start >= holder->Start + 2 && text[r.Start - 2] == u'\r' && text[r.Start - 1] == u'\n'))
      return QStringLiteral("nested row %1 begins inside a paragraph").arg(i);
    if (end != holderEnd && !(end + 2 <= holderEnd && text[end] == u'\r' && text[end + 1] == u'\n'))
      return QStringLiteral("nested row %1 ends inside a paragraph").arg(i);
    const QString broken =
        CellsTile(doc, r.Start, end, cells, r.FirstCell, r.CellCount, QStringLiteral("nested row %1").arg(i));
    if (!broken.isEmpty()) return broken;
    holders.push_back(i);
  }
  for (std::size_t c = 0; c < taken.size(); ++c) {
    if (!taken[c]) return QStringLiteral("nested cell %1 without a row").arg(c);
  }
  return QString();
}

// Empty when the document keeps every rule, else the first one it breaks.
inline QString Broken(const TRichDocument& doc) {
  const QString& text = doc.Text();
  const auto size = static_cast<std::uint32_t>(text.size());
  if (doc.CharFormats().empty() || doc.ParaFormats().empty()) return QStringLiteral("no default formats");

  // Blocks tile the text with one CR LF between them and none after the last.
  const auto& blocks = doc.Blocks();
  if (blocks.empty() || blocks.front().Start != 0) return QStringLiteral("first block");
  std::int32_t nextRow = 0;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const TBlock& b = blocks[i];
    if (b.Start > size || b.Length > size - b.Start) return QStringLiteral("block %1 past the text").arg(i);
    const std::uint32_t end = b.Start + b.Length;
    if (i + 1 < blocks.size()) {
      if (blocks[i + 1].Start != end + 2 || end + 2 > size || text[end] != u'\r' || text[end + 1] != u'\n')
        return QStringLiteral("no CR LF after block %1").arg(i);
    } else if (end != size) {
      return QStringLiteral("last block ends at %1 of %2").arg(end).arg(size);
    }
    if (b.ParaFormat >= doc.ParaFormats().size()) return QStringLiteral("block %1 paragraph format").arg(i);
    if (b.Row < 0) {
      if (b.Row != -1) return QStringLiteral("block %1 row %2").arg(i).arg(b.Row);
      const QString broken = BreaksIn(text, b.Start, end, false);
      if (!broken.isEmpty()) return QStringLiteral("block %1: %2").arg(i).arg(broken);
      continue;
    }
    // Each row is the block of exactly one row block, in order.
    if (b.Row != nextRow || b.Row >= static_cast<std::int32_t>(doc.Rows().size()))
      return QStringLiteral("block %1 is row %2, expected %3").arg(i).arg(b.Row).arg(nextRow);
    ++nextRow;
    const QString broken = CellsOf(doc, b);
    if (!broken.isEmpty()) return QStringLiteral("block %1: %2").arg(i).arg(broken);
  }
  if (nextRow != static_cast<std::int32_t>(doc.Rows().size())) return QStringLiteral("rows without a block");

  // Every cell belongs to its row, rows take their cells in order.
  std::uint32_t nextCell = 0;
  for (const TRow& row : doc.Rows()) {
    if (row.RowFormat >= doc.RowFormats().size()) return QStringLiteral("row format");
    if (row.FirstCell != nextCell) return QStringLiteral("row cells out of order");
    nextCell += row.CellCount;
  }
  if (nextCell != doc.Cells().size()) return QStringLiteral("cells without a row");

  const QString nested = NestedRowsOf(doc);
  if (!nested.isEmpty()) return nested;

  // Runs start at 0 and ascend; every character has a format.
  const auto& runs = doc.Runs();
  if (runs.empty() || runs.front().Start != 0) return QStringLiteral("first run");
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].Format >= doc.CharFormats().size()) return QStringLiteral("run %1 format").arg(i);
    if (i > 0 && runs[i].Start <= runs[i - 1].Start) return QStringLiteral("run %1 out of order").arg(i);
    if (i > 0 && runs[i].Start >= size) return QStringLiteral("run %1 past the text").arg(i);
  }
  for (const TCharFormat& format : doc.CharFormats()) {
    if (format.Font != kNoFont && format.Font >= doc.Fonts().size()) return QStringLiteral("character format font");
  }
  return QString();
}

}  // namespace DocumentInvariants
