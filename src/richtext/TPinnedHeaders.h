#pragma once

#include "richtext/TBlockIndex.h"
#include "richtext/TScrollModel.h"
#include "richtext/TTableMap.h"

#include <optional>

// The header rows of the table under the view's top, drawn pinned there while the
// rest of their table scrolls under them, as a spreadsheet keeps its header row.
class TPinnedHeaders {
public:
  // Header rows past this many, or taller than half the view, are not pinned: they
  // would leave little of the table to read, and a file marking every row a header
  // row would cost a layout of them all in every frame.
  static constexpr std::size_t kMaxPinnedRows = 8;

  // The header rows drawn at the view's top, as view blocks [First, HeadEnd): Top is
  // where the first of them is drawn (above 0 when the end of the table pushes them
  // up), Height their full height.
  struct TBand {
    bool Shown = false;
    std::size_t First = 0;
    std::size_t HeadEnd = 0;
    qreal Top = 0;
    qreal Height = 0;
    qreal Bottom() const { return Shown ? std::max(0.0, Top + Height) : 0; }
  };

  TPinnedHeaders(const TRichDocument& document, const TBlockIndex& blocks, const TTableMap& tables,
                 TScrollGeometry& geometry);

  // The band over a view whose top is at top.
  TBand At(TScrollModel::TPos top);
  // How much of the view's top the header rows of the table holding block will cover
  // when they are pinned over it: 0 where they will not be, or block is one of them.
  qreal HeightOver(std::size_t block);

private:
  // A table whose header rows are pinned, in view blocks.
  struct THeaded {
    std::size_t First = 0;
    std::size_t HeadEnd = 0;
    std::size_t End = 0;
  };
  std::optional<THeaded> HeadedAt(std::size_t block) const;
  // The height of the table's header rows, or 0 where they are too tall to pin.
  qreal HeadHeight(const THeaded& table);

  const TRichDocument& FDocument;
  const TBlockIndex& FBlocks;
  const TTableMap& FTables;
  TScrollGeometry& FGeometry;
};
