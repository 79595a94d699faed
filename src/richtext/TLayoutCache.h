#pragma once

#include "richtext/TBlockIndex.h"
#include "richtext/TBlockLayout.h"
#include "richtext/TBlockLayouter.h"
#include "richtext/TLineStartSync.h"
#include "richtext/TRowSpans.h"

#include <list>
#include <memory>
#include <unordered_map>

// The laid-out blocks near the view, at most kMaxCachedBlocks of them holding at
// most kMaxCachedParagraphs layouts; the block used longest ago is dropped first.
// A reference from At is valid until the next At.
class TLayoutCache {
public:
  // More blocks than any screen shows at once; bounds the memory a long scroll leaves behind.
  static constexpr std::size_t kMaxCachedBlocks = 512;
  // And no more paragraph layouts than this in all: rows of many cells cost one each.
  static constexpr std::size_t kMaxCachedParagraphs = 8192;

  void Reset(const TLayoutContext& context, const TBlockIndex* blocks);
  const TBlockLayout& At(std::size_t block);
  // Where a block's text begins and ends at this width (TLineStartSync).
  std::uint32_t Start(std::size_t block) { return FSync.Start(block); }
  std::uint32_t End(std::size_t block) { return FSync.End(block); }
  // The block holding pos at this width: never an empty cut.
  std::size_t BlockAt(std::uint32_t pos) { return FSync.BlockAt(pos); }
  qreal Width() const { return FLayouter.Context().Width; }

  // How many blocks have been laid out since the cache was made: lets tests check
  // that only what is shown gets laid out.
  std::size_t LayoutCount() const { return FLayoutCount; }

private:
  struct TEntry {
    std::unique_ptr<TBlockLayout> Layout;
    std::list<std::size_t>::iterator Age;
  };
  void Drop(std::unordered_map<std::size_t, TEntry>::iterator entry);

  TBlockLayouter FLayouter;
  TLineStartSync FSync;
  TRowSpans FSpans;
  std::unordered_map<std::size_t, TEntry> FEntries;
  std::list<std::size_t> FAge;  // most recently used first
  std::size_t FLayoutCount = 0;
  std::size_t FParagraphs = 0;  // paragraph layouts held
};
