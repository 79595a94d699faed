#pragma once

#include "document/TRichDocument.h"

#include <cstdint>
#include <map>
#include <vector>

// The tables of a document, as runs of row blocks: a table is a run of rows, its
// leading header rows (\trhdr) first; header rows after other rows begin the next
// table. Pinned header rows and assistive technology both read tables from here.
// Found when first asked for: the tables around one block for the pinned rows, which
// a document of millions of blocks must not scan for, all of them for a screen reader.
class TTableMap {
public:
  // In document blocks: [First, HeadEnd) the header rows, [HeadEnd, End) the rest.
  struct TTable {
    std::size_t First = 0;
    std::size_t HeadEnd = 0;
    std::size_t End = 0;
    std::uint32_t Columns = 0;  // the most cells of any of its rows
    std::uint32_t HeaderRows() const { return static_cast<std::uint32_t>(HeadEnd - First); }
  };
  // Where a position is in the tables: its table (in All), row and column, or -1s outside tables.
  struct TCellPos {
    int Table = -1;
    int Row = -1;
    int Column = -1;
    bool operator==(const TCellPos&) const = default;
  };

  void Reset(const TRichDocument* document);
  // The table holding document block block, or null.
  const TTable* At(std::size_t block) const;
  // Every table, in order.
  const std::vector<TTable>& All() const;
  TCellPos PositionOf(std::uint32_t pos) const;
  // Whether any row format has header rows.
  bool AnyHeader() const { return FAnyHeader; }

private:
  // Splits the run of rows [first, end) into its tables.
  void SplitRun(std::size_t first, std::size_t end, std::vector<TTable>& tables) const;

  const TRichDocument* FDocument = nullptr;
  bool FAnyHeader = false;
  // The runs of rows looked at so far, [first, end), and their tables by First.
  mutable std::map<std::size_t, std::size_t> FRunsSeen;
  mutable std::map<std::size_t, TTable> FByFirst;
  mutable std::vector<TTable> FAll;
  mutable bool FAllFound = false;
};
