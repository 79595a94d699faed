#pragma once

#include "richtext/TBlockIndex.h"
#include "richtext/TBlockLayout.h"
#include "richtext/TLayoutContext.h"

#include <memory>

// The one place the view lays out a block: the cache for what it shows, the line-start
// sync for where a cut's lines begin, and the row spans for how tall merged rows are all
// come here, so that each block is laid out the same way whoever asks.
class TBlockLayouter {
public:
  void Reset(const TLayoutContext& context, const TBlockIndex* blocks);
  const TLayoutContext& Context() const { return FContext; }
  const TBlockIndex& Blocks() const { return *FBlocks; }

  // Lays out shown, which is (the text of) view block index: the blocks beside that one
  // decide its spacing and shared edges.
  std::unique_ptr<TBlockLayout> LayOut(std::size_t index, const TViewBlock& shown, TCutSides cut,
                                       const TRowMerges* merges) const;

private:
  TLayoutContext FContext;
  const TBlockIndex* FBlocks = nullptr;
};
