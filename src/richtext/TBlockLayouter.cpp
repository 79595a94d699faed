/*
 * Builds a block's layout from the context and index kept by Reset, which must run before LayOut
 * since that reads the index.
 */
#include "richtext/TBlockLayouter.h"

void TBlockLayouter::Reset(const TLayoutContext& context, const TBlockIndex* blocks) {
  FContext = context;
  FBlocks = blocks;
}

std::unique_ptr<TBlockLayout> TBlockLayouter::LayOut(std::size_t index, const TViewBlock& shown, TCutSides cut,
                                                     const TRowMerges* merges) const {
  // The request points at these two locals, so it is good only until this call returns.
  const TViewBlock above = index > 0 ? (*FBlocks)[index - 1] : TViewBlock{};
  const TViewBlock below = index + 1 < FBlocks->Size() ? (*FBlocks)[index + 1] : TViewBlock{};
  TLayoutRequest request(shown);
  request.Above = index > 0 ? &above : nullptr;
  request.Below = index + 1 < FBlocks->Size() ? &below : nullptr;
  request.Cut = cut;
  request.Merges = merges;
  return std::make_unique<TBlockLayout>(FContext, request);
}
