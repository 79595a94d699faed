#pragma once

#include "richtext/TBlockIndex.h"
#include "richtext/TBlockLayout.h"
#include "richtext/TRowSpans.h"

#include <list>
#include <memory>
#include <unordered_map>
#include <unordered_set>

// The laid-out blocks near the view, at most kMaxCachedBlocks of them holding at
// most kMaxCachedPieces layouts; the block used longest ago is dropped first. A reference from At is valid until the
// next At.
class TLayoutCache {
public:
  // More blocks than any screen shows at once; bounds the memory a long scroll leaves behind.
  static constexpr std::size_t kMaxCachedBlocks = 512;
  // And no more paragraph layouts than this in all: rows of many cells cost one each.
  static constexpr std::size_t kMaxCachedPieces = 8192;
  // How far past a cut the first line start is looked for at first (half the piece,
  // within these); a line that runs farther (pieces shorter than a line) is followed,
  // up to kMaxSyncChars.
  static constexpr std::uint32_t kSyncMin = 64;
  static constexpr std::uint32_t kSyncAfter = 512;
  static constexpr std::uint32_t kMaxSyncChars = 16384;

  void Reset(const TRichDocument* document, const TBlockIndex* blocks, TFormatCache* formats, qreal width);
  const TBlockLayout& At(std::size_t block);
  // Where a block's text begins at this width. A piece of a long paragraph begins at
  // the first line start past its cut, as a layout of the piece before breaks it, so
  // that the piece before ends with a whole line; a piece a line runs over entirely
  // begins where the next one does, and is empty. Scrolled to in order, these are the
  // paragraph's own line starts; reached by a jump, they are guessed from the cut
  // before, and found again (the two pieces laid out anew) once the pieces before are
  // reached in order. A start stays until the width changes, so neighbouring pieces meet.
  std::uint32_t Start(std::size_t block);
  // Where it ends: where the next piece begins.
  std::uint32_t End(std::size_t block);
  // The block holding pos at this width: never an empty piece.
  std::size_t BlockAt(std::uint32_t pos);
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
  // Of pieces, as Start found them: a few bytes for each piece shown at this width.
  // Exact: found in order from the paragraph's start, not from a guess after a jump.
  struct TKnownStart {
    std::uint32_t Start = 0;
    bool Exact = false;
  };
  std::unordered_map<std::size_t, TKnownStart> FStarts;
  // Laid out from starts since found again: laid out anew when next asked for.
  std::unordered_set<std::size_t> FStale;
  TRowSpans FSpans;

  // Records a piece's start as found, within those found before.
  std::uint32_t Keep(std::size_t block, std::uint32_t start, bool exact);
  bool Exact(std::size_t block) const;
};
