#pragma once

#include "richtext/TBlockIndex.h"
#include "richtext/TBlockLayout.h"

#include <list>
#include <memory>
#include <unordered_map>

// The laid-out blocks near the view, at most kMaxCachedBlocks of them holding at
// most kMaxCachedPieces layouts; the block used longest ago is dropped first. A reference from At is valid until the next At.
class TLayoutCache {
public:
  // More blocks than any screen shows at once; bounds the memory a long scroll leaves behind.
  static constexpr std::size_t kMaxCachedBlocks = 512;
  // And no more paragraph layouts than this in all: rows of many cells cost one each.
  static constexpr std::size_t kMaxCachedPieces = 8192;

  void Reset(const TRichDocument* document, const TBlockIndex* blocks, TFormatCache* formats, qreal width);
  const TBlockLayout& At(std::size_t block);
  qreal Width() const { return FWidth; }

  // How many blocks have been laid out since the cache was made: lets tests check
  // that only what is shown gets laid out.
  std::size_t LayoutCount() const { return FLayoutCount; }

private:
  struct TEntry {
    std::unique_ptr<TBlockLayout> Layout;
    std::list<std::size_t>::iterator Age;
  };

  const TRichDocument* FDocument = nullptr;
  const TBlockIndex* FBlocks = nullptr;
  TFormatCache* FFormats = nullptr;
  qreal FWidth = 0;
  std::unordered_map<std::size_t, TEntry> FEntries;
  std::list<std::size_t> FAge;  // most recently used first
  std::size_t FLayoutCount = 0;
  std::size_t FPieces = 0;  // paragraph layouts held
};
