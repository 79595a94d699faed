#include "richtext/TLineStartSync.h"

#include <algorithm>

void TLineStartSync::Reset(const TBlockLayouter* layouter) {
  FLayouter = layouter;
  FStarts.clear();
  FStale.clear();
}

std::uint32_t TLineStartSync::Start(std::size_t block) {
  const TBlockIndex& blocks = FLayouter->Blocks();
  const TViewBlock cut = blocks[block];
  if (!blocks.Continues(block)) return cut.Start;
  const auto known = FStarts.find(block);
  if (known != FStarts.end() && (known->second.Exact || !Exact(block - 1))) return known->second.Start;
  // The line breaks are found from a line start before the cut: the cut before's
  // start when that is known (then, found in order from the paragraph's start, they are
  // the paragraph's own), else where it was cut, a guess after a jump that is found
  // again in order once the cuts before are reached.
  std::uint32_t from = blocks[block - 1].Start;
  bool paragraphStart = !blocks.Continues(block - 1);
  bool exact = paragraphStart;
  if (const auto above = FStarts.find(block - 1); above != FStarts.end()) {
    from = above->second.Start;
    exact = above->second.Exact;
    paragraphStart = false;
  }
  // A line of the cut before that runs over this one runs over this cut as well.
  if (from >= cut.Start) return Keep(block, from, exact);
  const TRichDocument& document = *FLayouter->Context().Document;
  const TBlock& paragraph = document.Blocks()[document.BlockAt(cut.Start)];
  const std::uint32_t paragraphEnd = paragraph.Start + paragraph.Length;
  std::uint32_t to = std::min(paragraphEnd, cut.Start + std::clamp(cut.Length / 2, kSyncMin, kSyncAfter));
  for (;;) {
    const TViewBlock window{from, to - from, cut.ParaFormat, -1};
    const std::vector<std::uint32_t> lines =
        FLayouter->LayOut(block, window, TCutSides{.Continues = !paragraphStart, .Continued = true}, nullptr)
            ->LineStarts();
    const auto past = std::lower_bound(lines.begin(), lines.end(), cut.Start);
    if (past != lines.end()) return Keep(block, *past, exact);
    // The rest of the paragraph is on the line that crosses the cut: this cut is empty.
    if (to == paragraphEnd) return Keep(block, paragraphEnd, exact);
    // The last line runs past the window: from where it begins, look twice as far.
    if (!lines.empty() && lines.back() > from) {
      from = lines.back();
      paragraphStart = false;
    }
    // A line holding all of a hostile stretch (letters of no width) is broken at the cut.
    if (to - from >= kMaxSyncChars) return Keep(block, cut.Start, exact);
    to = static_cast<std::uint32_t>(std::min<std::uint64_t>(paragraphEnd, from + 2 * std::uint64_t{to - from}));
  }
}

bool TLineStartSync::Exact(std::size_t block) const {
  if (!FLayouter->Blocks().Continues(block)) return true;
  const auto known = FStarts.find(block);
  return known != FStarts.end() && known->second.Exact;
}

std::uint32_t TLineStartSync::Keep(std::size_t block, std::uint32_t start, bool exact) {
  const TBlockIndex& blocks = FLayouter->Blocks();
  // A guessed start stays within those found before, so that the cuts still meet in
  // order; one found in order from the paragraph's start is the paragraph's own, and
  // the guesses after it are found again from it as they are reached.
  if (!exact)
    for (std::size_t next = block + 1; next < blocks.Size() && blocks.Continues(next) && blocks[next].Start <= start;
         ++next)
      if (const auto later = FStarts.find(next); later != FStarts.end()) start = std::min(start, later->second.Start);
  const auto [it, added] = FStarts.try_emplace(block, TKnownStart{start, exact});
  if (!added) {
    // Laid out from a guess that proved wrong: these two are laid out again when next shown.
    if (it->second.Start != start) {
      FStale.insert(block - 1);
      FStale.insert(block);
    }
    it->second = TKnownStart{start, exact};
  }
  return start;
}

std::uint32_t TLineStartSync::End(std::size_t block) {
  const TBlockIndex& blocks = FLayouter->Blocks();
  if (block + 1 < blocks.Size() && blocks.Continues(block + 1)) return Start(block + 1);
  const TViewBlock cut = blocks[block];
  return cut.Start + cut.Length;
}

std::size_t TLineStartSync::BlockAt(std::uint32_t pos) {
  const TBlockIndex& blocks = FLayouter->Blocks();
  std::size_t block = blocks.At(pos);
  // Back over cuts a line of the one before runs over, and an empty last cut.
  while (block > 0 && blocks.Continues(block) && (pos < Start(block) || Start(block) == End(block))) --block;
  return block;
}
