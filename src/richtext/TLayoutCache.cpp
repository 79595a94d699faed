#include "richtext/TLayoutCache.h"

#include <algorithm>

void TLayoutCache::Reset(const TRichDocument* document, const TBlockIndex* blocks, TFormatCache* formats, qreal width) {
  FDocument = document;
  FBlocks = blocks;
  FFormats = formats;
  FWidth = width;
  FEntries.clear();
  FAge.clear();
  FPieces = 0;
  FStarts.clear();
  FStale.clear();
  FSpans.Reset(document, blocks, formats, width);
}

std::uint32_t TLayoutCache::Start(std::size_t block) {
  const TBlock piece = (*FBlocks)[block];
  if (!FBlocks->Continues(block)) return piece.Start;
  const auto known = FStarts.find(block);
  if (known != FStarts.end() && (known->second.Exact || !Exact(block - 1))) return known->second.Start;
  // The line breaks are found from a line start before the cut: the piece before's
  // start when that is known (then, found in order from the paragraph's start, they are
  // the paragraph's own), else its cut, a guess after a jump that is found again in
  // order once the pieces before are reached.
  std::uint32_t from = (*FBlocks)[block - 1].Start;
  bool paragraphStart = !FBlocks->Continues(block - 1);
  bool exact = paragraphStart;
  if (const auto above = FStarts.find(block - 1); above != FStarts.end()) {
    from = above->second.Start;
    exact = above->second.Exact;
    paragraphStart = false;
  }
  // A line of the piece before that runs over this cut runs over this piece as well.
  if (from >= piece.Start) return Keep(block, from, exact);
  const TBlock& paragraph = FDocument->Blocks()[FDocument->BlockAt(piece.Start)];
  const std::uint32_t paragraphEnd = paragraph.Start + paragraph.Length;
  std::uint32_t to = std::min(paragraphEnd, piece.Start + std::clamp(piece.Length / 2, kSyncMin, kSyncAfter));
  for (;;) {
    const TBlockLayout window(*FDocument, TBlock{from, to - from, piece.ParaFormat, -1}, nullptr, nullptr, *FFormats,
                              FWidth, !paragraphStart, true);
    const std::vector<std::uint32_t> lines = window.LineStarts();
    const auto past = std::lower_bound(lines.begin(), lines.end(), piece.Start);
    if (past != lines.end()) return Keep(block, *past, exact);
    // The rest of the paragraph is on the line that crosses the cut: this piece is empty.
    if (to == paragraphEnd) return Keep(block, paragraphEnd, exact);
    // The last line runs past the window: from where it begins, look twice as far.
    if (!lines.empty() && lines.back() > from) {
      from = lines.back();
      paragraphStart = false;
    }
    // A line holding all of a hostile stretch (letters of no width) is broken at the cut.
    if (to - from >= kMaxSyncChars) return Keep(block, piece.Start, exact);
    to = static_cast<std::uint32_t>(std::min<std::uint64_t>(paragraphEnd, from + 2 * std::uint64_t{to - from}));
  }
}

bool TLayoutCache::Exact(std::size_t block) const {
  if (!FBlocks->Continues(block)) return true;
  const auto known = FStarts.find(block);
  return known != FStarts.end() && known->second.Exact;
}

std::uint32_t TLayoutCache::Keep(std::size_t block, std::uint32_t start, bool exact) {
  // A guessed start stays within those found before, so that the pieces still meet in
  // order; one found in order from the paragraph's start is the paragraph's own, and
  // the guesses after it are found again from it as they are reached.
  if (!exact)
    for (std::size_t next = block + 1;
         next < FBlocks->Size() && FBlocks->Continues(next) && (*FBlocks)[next].Start <= start; ++next)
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

std::uint32_t TLayoutCache::End(std::size_t block) {
  const bool continued = block + 1 < FBlocks->Size() && FBlocks->Continues(block + 1);
  if (continued) return Start(block + 1);
  const TBlock piece = (*FBlocks)[block];
  return piece.Start + piece.Length;
}

std::size_t TLayoutCache::BlockAt(std::uint32_t pos) {
  std::size_t block = FBlocks->At(pos);
  // Back over pieces a line of the one before runs over, and an empty last piece.
  while (block > 0 && FBlocks->Continues(block) && (pos < Start(block) || Start(block) == End(block))) --block;
  return block;
}

const TBlockLayout& TLayoutCache::At(std::size_t block) {
  TBlock shown = (*FBlocks)[block];
  const bool continues = FBlocks->Continues(block);
  const bool continued = block + 1 < FBlocks->Size() && FBlocks->Continues(block + 1);
  if (continues || continued) {
    const std::uint32_t start = Start(block);
    shown.Start = start;
    shown.Length = End(block) - start;
  }
  auto it = FEntries.find(block);
  if (it != FEntries.end()) {
    if (FStale.erase(block) == 0) {
      FAge.splice(FAge.begin(), FAge, it->second.Age);
      return *it->second.Layout;
    }
    FPieces -= it->second.Layout->PieceCount();
    FAge.erase(it->second.Age);
    FEntries.erase(it);
  }
  FStale.erase(block);
  const TBlock above = block > 0 ? (*FBlocks)[block - 1] : TBlock{};
  const TBlock below = block + 1 < FBlocks->Size() ? (*FBlocks)[block + 1] : TBlock{};
  const std::optional<TRowMerges> merges = FSpans.For(block);
  auto layout = std::make_unique<TBlockLayout>(*FDocument, shown, block > 0 ? &above : nullptr,
                                               block + 1 < FBlocks->Size() ? &below : nullptr, *FFormats, FWidth,
                                               continues, continued, merges ? &*merges : nullptr);
  ++FLayoutCount;
  while (!FAge.empty() && (FEntries.size() >= kMaxCachedBlocks || FPieces + layout->PieceCount() > kMaxCachedPieces)) {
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
