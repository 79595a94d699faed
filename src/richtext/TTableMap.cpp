/*
 * Groups neighbouring row blocks into tables and tells which table, row and column a position is
 * in. Answers are found on demand and kept in mutable members, so even const calls may write. At
 * looks only at the run of rows around one block until All has scanned the whole document, after
 * which it searches that list instead. SplitRun does the dividing for both, so they agree on where
 * tables begin and end.
 */
#include "richtext/TTableMap.h"

#include "document/DocumentQueries.h"
#include "document/LastAtOrBefore.h"

#include <algorithm>

void TTableMap::Reset(const TRichDocument* document) {
  FDocument = document;
  FRunsSeen.clear();
  FByFirst.clear();
  FAll.clear();
  FAllFound = false;
  FAnyHeader = document && std::any_of(document->RowFormats().begin(), document->RowFormats().end(),
                                       [](const TRowFormat& f) { return f.Header; });
}

void TTableMap::SplitRun(std::size_t first, std::size_t end, std::vector<TTable>& tables) const {
  const std::vector<TBlock>& blocks = FDocument->Blocks();
  auto isHeader = [&](std::size_t b) { return FDocument->RowFormatAt(RowOf(*FDocument, blocks[b])->RowFormat).Header; };
  // Rows 10 to 15 with headers at 10, 11 and 14 give two tables, [10, 14) with HeadEnd 12 and [14,
  // 16) with HeadEnd 15. Whatever the first row is, one of the two loops takes it, so b moves on
  // each time.
  for (std::size_t b = first; b < end;) {
    TTable table{b, b, b, 0};
    while (table.HeadEnd < end && isHeader(table.HeadEnd)) ++table.HeadEnd;
    table.End = table.HeadEnd;
    while (table.End < end && !isHeader(table.End)) ++table.End;
    for (std::size_t r = table.First; r < table.End; ++r)
      table.Columns = std::max(table.Columns, RowOf(*FDocument, blocks[r])->CellCount);
    tables.push_back(table);
    b = table.End;
  }
}

const TTableMap::TTable* TTableMap::At(std::size_t block) const {
  const std::vector<TBlock>& blocks = FDocument->Blocks();
  if (block >= blocks.size() || !RowOf(*FDocument, blocks[block])) return nullptr;
  if (FAllFound) {
    const auto it = LastAtOrBefore(FAll, block, &TTable::First);
    return it != FAll.end() && block < it->End ? &*it : nullptr;
  }
  const auto seen = FRunsSeen.upper_bound(block);
  // The run before seen is the last one starting at or before block; if it ends by then, block's
  // run is new.
  if (seen == FRunsSeen.begin() || block >= std::prev(seen)->second) {
    // The run of rows holding block: tables never reach past a block that is not a row.
    std::size_t first = block, end = block + 1;
    while (first > 0 && RowOf(*FDocument, blocks[first - 1])) --first;
    while (end < blocks.size() && RowOf(*FDocument, blocks[end])) ++end;
    FRunsSeen.emplace(first, end);
    std::vector<TTable> tables;
    SplitRun(first, end, tables);
    for (const TTable& table : tables) FByFirst.emplace(table.First, table);
  }
  // The tables of a run cover it without gaps, so the last one starting at or before block holds
  // it and End needs no check. Map entries stay put as others are added, so the pointer holds
  // until Reset.
  const auto it = FByFirst.upper_bound(block);
  return it == FByFirst.begin() ? nullptr : &std::prev(it)->second;
}

const std::vector<TTableMap::TTable>& TTableMap::All() const {
  if (FAllFound || !FDocument) return FAll;
  FAllFound = true;
  const std::vector<TBlock>& blocks = FDocument->Blocks();
  for (std::size_t b = 0; b < blocks.size();) {
    if (!RowOf(*FDocument, blocks[b])) {
      ++b;
      continue;
    }
    std::size_t end = b + 1;
    while (end < blocks.size() && RowOf(*FDocument, blocks[end])) ++end;
    SplitRun(b, end, FAll);
    b = end;
  }
  return FAll;
}

TTableMap::TCellPos TTableMap::PositionOf(std::uint32_t pos) const {
  TCellPos at;
  const std::vector<TTable>& tables = All();
  // With no document All is empty, so this returns before FDocument is used.
  if (tables.empty() || FDocument->Blocks().empty()) return at;
  const std::size_t block = FDocument->BlockAt(pos);
  const auto it = LastAtOrBefore(tables, block, &TTable::First);
  if (it == tables.end() || block >= it->End) return at;
  const std::int64_t cell = CellAt(*FDocument, pos);
  if (cell < 0) return at;
  // Set only after every check has passed, so the three are either all found or all -1. Cells are
  // numbered through the document: cell 14 in a row whose FirstCell is 12 is column 2.
  at.Table = static_cast<int>(it - tables.begin());
  at.Row = static_cast<int>(block - it->First);
  at.Column = static_cast<int>(cell - RowOf(*FDocument, FDocument->Blocks()[block])->FirstCell);
  return at;
}
