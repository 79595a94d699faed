/*
 * Works out which table's header rows lie pinned over a scroll position and how far the table's
 * end has pushed them out. Both public queries find the table and measure its header rows by the
 * same two helpers, so they agree on what may be pinned. Nothing is kept between calls; heights
 * are asked of the scroll geometry each time.
 */
#include "richtext/TPinnedHeaders.h"

TPinnedHeaders::TPinnedHeaders(const TRichDocument& document, const TBlockIndex& blocks, const TTableMap& tables,
                               TScrollGeometry& geometry)
    : FDocument(document),
      FBlocks(blocks),
      FTables(tables),
      FGeometry(geometry) {}

std::optional<TPinnedHeaders::THeaded> TPinnedHeaders::HeadedAt(std::size_t block) const {
  if (!FTables.AnyHeader() || block >= FBlocks.Size() || FBlocks[block].Row < 0) return std::nullopt;
  // Rows are never cut: within a run of rows the view's blocks are the document's, shifted.
  const std::size_t documentBlock = FDocument.BlockAt(FBlocks[block].Start);
  const TTableMap::TTable* table = FTables.At(documentBlock);
  // A table of header rows alone has nothing to scroll beneath them.
  if (!table || table->HeaderRows() == 0 || table->End == table->HeadEnd || table->HeaderRows() > kMaxPinnedRows)
    return std::nullopt;
  // View block 12 at document block 10 gives a shift of 2, so a table starting at document block 8
  // starts at view block 10.
  const std::size_t shift = block - documentBlock;
  return THeaded{table->First + shift, table->HeadEnd + shift, table->End + shift};
}

qreal TPinnedHeaders::HeadHeight(const THeaded& table) {
  qreal height = 0;
  for (std::size_t b = table.First; b < table.HeadEnd; ++b) height += FGeometry.Height(b);
  return height > FGeometry.ViewHeight() / 2.0 ? 0 : height;
}

TPinnedHeaders::TBand TPinnedHeaders::At(TScrollModel::TPos top) {
  TBand band;
  const std::optional<THeaded> table = HeadedAt(top.Block);
  if (!table || (top.Block == table->First && top.Offset <= 0)) return band;
  band.Height = HeadHeight(*table);
  if (band.Height <= 0) return band;
  band.First = table->First;
  band.HeadEnd = table->HeadEnd;
  // The end of the table pushes its header rows up and out as it scrolls past them.
  qreal y = -top.Offset;
  for (std::size_t b = top.Block; b < table->End && y < band.Height; ++b) y += FGeometry.Height(b);
  // With 40 of header rows and the table ending 25 below the view's top, Top is -15. The loop
  // stops once y reaches the band's height, so a long table is not measured whole.
  band.Top = std::min(0.0, y - band.Height);
  band.Shown = band.Top + band.Height > 0;
  return band;
}

qreal TPinnedHeaders::HeightOver(std::size_t block) {
  const std::optional<THeaded> table = HeadedAt(block);
  return table && block >= table->HeadEnd ? HeadHeight(*table) : 0;
}
