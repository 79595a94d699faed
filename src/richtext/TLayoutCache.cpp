#include "TLayoutCache.h"

void TLayoutCache::Reset(const TRichDocument* document, const TBlockIndex* blocks, TFormatCache* formats, qreal width) {
  FDocument = document;
  FBlocks = blocks;
  FFormats = formats;
  FWidth = width;
  FEntries.clear();
  FAge.clear();
}

const TBlockLayout& TLayoutCache::At(std::size_t block) {
  auto it = FEntries.find(block);
  if (it != FEntries.end()) {
    FAge.splice(FAge.begin(), FAge, it->second.Age);
    return *it->second.Layout;
  }
  if (FEntries.size() >= kMaxCachedBlocks) {
    FEntries.erase(FAge.back());
    FAge.pop_back();
  }
  ++FLayoutCount;
  FAge.push_front(block);
  TEntry& entry = FEntries[block];
  entry.Layout = std::make_unique<TBlockLayout>(*FDocument, (*FBlocks)[block], block > 0 ? &(*FBlocks)[block - 1] : nullptr,
                                                *FFormats, FWidth);
  entry.Age = FAge.begin();
  return *entry.Layout;
}
