#include "richtext/TLayoutCache.h"

void TLayoutCache::Reset(const TRichDocument* document, const TBlockIndex* blocks, TFormatCache* formats, qreal width) {
  FDocument = document;
  FBlocks = blocks;
  FFormats = formats;
  FWidth = width;
  FEntries.clear();
  FAge.clear();
  FPieces = 0;
}

const TBlockLayout& TLayoutCache::At(std::size_t block) {
  auto it = FEntries.find(block);
  if (it != FEntries.end()) {
    FAge.splice(FAge.begin(), FAge, it->second.Age);
    return *it->second.Layout;
  }
  auto layout = std::make_unique<TBlockLayout>(*FDocument, (*FBlocks)[block],
                                               block > 0 ? &(*FBlocks)[block - 1] : nullptr,
                                               block + 1 < FBlocks->Size() ? &(*FBlocks)[block + 1] : nullptr,
                                               *FFormats, FWidth);
  ++FLayoutCount;
  while (!FAge.empty() &&
         (FEntries.size() >= kMaxCachedBlocks || FPieces + layout->PieceCount() > kMaxCachedPieces)) {
    auto oldest = FEntries.find(FAge.back());
    FPieces -= oldest->second.Layout->PieceCount();
    FEntries.erase(oldest);
    FAge.pop_back();
  }
  FPieces += layout->PieceCount();
  FAge.push_front(block);
  TEntry& entry = FEntries[block];
  entry.Layout = std::move(layout);
  entry.Age = FAge.begin();
  return *entry.Layout;
}
