#pragma once

#include "richtext/TBlockLayouter.h"

#include <unordered_map>
#include <unordered_set>

// Where the cuts of a long paragraph begin at the view's width, so that lines run
// across the cuts as they would through the paragraph laid out whole. A cut after
// the first begins at the first line start past where it was cut, as a layout of the
// text before breaks it, so that the cut before ends with a whole line; a cut a line
// runs over entirely begins where the next one does, and is empty. Scrolled to in
// order, these are the paragraph's own line starts; reached by a jump, they are
// guessed from the cut before, and found again (the two cuts laid out anew) once
// the cuts before are reached in order. A start stays until the width changes, so
// neighbouring cuts meet.
class TLineStartSync {
public:
  // How far past a cut the first line start is looked for at first (half the cut,
  // within these); a line that runs farther (cuts shorter than a line) is followed,
  // up to kMaxSyncChars.
  static constexpr std::uint32_t kSyncMin = 64;
  static constexpr std::uint32_t kSyncAfter = 512;
  static constexpr std::uint32_t kMaxSyncChars = 16384;

  void Reset(const TBlockLayouter* layouter);
  // Where a block's text begins.
  std::uint32_t Start(std::size_t block);
  // Where it ends: where the next cut begins.
  std::uint32_t End(std::size_t block);
  // The block holding pos: never an empty cut.
  std::size_t BlockAt(std::uint32_t pos);
  // Whether the block was laid out from a start since found again, which it forgets:
  // it is to be laid out anew.
  bool TakeStale(std::size_t block) { return FStale.erase(block) > 0; }

private:
  // Of cuts, as Start found them: a few bytes for each cut shown at this width.
  // Exact: found in order from the paragraph's start, not from a guess after a jump.
  struct TKnownStart {
    std::uint32_t Start = 0;
    bool Exact = false;
  };
  // Records a cut's start as found, within those found before.
  std::uint32_t Keep(std::size_t block, std::uint32_t start, bool exact);
  bool Exact(std::size_t block) const;

  const TBlockLayouter* FLayouter = nullptr;
  std::unordered_map<std::size_t, TKnownStart> FStarts;
  std::unordered_set<std::size_t> FStale;
};
