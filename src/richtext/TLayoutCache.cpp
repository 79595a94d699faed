/*
 * Lays a block out the first time it is asked for and hands back the kept layout after that, until
 * its line-start cuts prove stale or room is needed. The map, the age list and the paragraph count
 * change together.
 */
#include "richtext/TLayoutCache.h"

void TLayoutCache::Reset(const TLayoutContext& context, const TBlockIndex* blocks) {
  FLayouter.Reset(context, blocks);
  FEntries.clear();
  FAge.clear();
  FParagraphs = 0;
  FSync.Reset(&FLayouter);
  FSpans.Reset(&FLayouter);
}

// The list node goes first, as its iterator lives in the entry.
void TLayoutCache::Drop(std::unordered_map<std::size_t, TEntry>::iterator entry) {
  FParagraphs -= entry->second.Layout->ParagraphCount();
  FAge.erase(entry->second.Age);
  FEntries.erase(entry);
}

const TBlockLayout& TLayoutCache::At(std::size_t block) {
  const TBlockIndex& blocks = FLayouter.Blocks();
  TViewBlock shown = blocks[block];
  const TCutSides cut{.Continues = blocks.Continues(block),
                      .Continued = block + 1 < blocks.Size() && blocks.Continues(block + 1)};
  if (cut.Continues || cut.Continued) {
    // Asked before the lookup: finding these bounds can mark this very block stale.
    const std::uint32_t start = FSync.Start(block);
    shown.Start = start;
    shown.Length = FSync.End(block) - start;
  }
  if (auto it = FEntries.find(block); it != FEntries.end()) {
    if (!FSync.TakeStale(block)) {
      FAge.splice(FAge.begin(), FAge, it->second.Age);
      return *it->second.Layout;
    }
    Drop(it);
  }
  FSync.TakeStale(block);
  const std::optional<TRowMerges> merges = FSpans.For(block);
  std::unique_ptr<TBlockLayout> layout = FLayouter.LayOut(block, shown, cut, merges ? &*merges : nullptr);
  ++FLayoutCount;
  // A layout of 9000 paragraphs empties the cache and is still kept, alone.
  while (!FAge.empty() &&
         (FEntries.size() >= kMaxCachedBlocks || FParagraphs + layout->ParagraphCount() > kMaxCachedParagraphs))
    Drop(FEntries.find(FAge.back()));
  FParagraphs += layout->ParagraphCount();
  FAge.push_front(block);
  TEntry& entry = FEntries[block];
  entry.Layout = std::move(layout);
  entry.Age = FAge.begin();
  return *entry.Layout;
}
