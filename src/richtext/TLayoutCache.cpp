#include "richtext/TLayoutCache.h"

void TLayoutCache::Reset(const TRichDocument* document, const TBlockIndex* blocks, TFormatCache* formats, qreal width) {
  FDocument = document;
  FBlocks = blocks;
  FFormats = formats;
  FWidth = width;
  FEntries.clear();
  FAge.clear();
  FPieces = 0;
  FStarts.clear();
  FSpans.Reset(document, blocks, formats, width);
}

std::uint32_t TLayoutCache::Start(std::size_t block) {
  const TBlock piece = (*FBlocks)[block];
  if (!FBlocks->Continues(block)) return piece.Start;
  const auto known = FStarts.find(block);
  if (known != FStarts.end()) return known->second;
  // The line breaks are found from the piece before: from where it begins on screen
  // when that is known (then they are the paragraph's own), else from its cut.
  const TBlock before = (*FBlocks)[block - 1];
  std::uint32_t from = before.Start;
  bool paragraphStart = !FBlocks->Continues(block - 1);
  if (const auto above = FStarts.find(block - 1); above != FStarts.end()) from = above->second;
  // Not so far past the cut that the piece would lose most of its text.
  const std::uint32_t limit = piece.Start + std::min(kSyncAfter, piece.Length / 2);
  const std::uint32_t to = std::min(piece.Start + piece.Length, limit + kSyncAfter);
  const TBlockLayout window(*FDocument, TBlock{from, to - from, piece.ParaFormat, -1}, nullptr, nullptr, *FFormats, FWidth,
                            !paragraphStart, true);
  std::uint32_t start = piece.Start;
  for (const std::uint32_t line : window.LineStarts()) {
    if (line < piece.Start) continue;
    if (line <= limit) start = line;
    break;
  }
  FStarts.emplace(block, start);
  return start;
}

std::size_t TLayoutCache::BlockAt(std::uint32_t pos) {
  const std::size_t block = FBlocks->At(pos);
  return block > 0 && FBlocks->Continues(block) && pos < Start(block) ? block - 1 : block;
}

const TBlockLayout& TLayoutCache::At(std::size_t block) {
  auto it = FEntries.find(block);
  if (it != FEntries.end()) {
    FAge.splice(FAge.begin(), FAge, it->second.Age);
    return *it->second.Layout;
  }
  TBlock shown = (*FBlocks)[block];
  const bool continues = FBlocks->Continues(block);
  const bool continued = block + 1 < FBlocks->Size() && FBlocks->Continues(block + 1);
  if (continues || continued) {
    const std::uint32_t start = Start(block);
    const std::uint32_t end = continued ? Start(block + 1) : shown.Start + shown.Length;
    shown.Start = start;
    shown.Length = end - start;
  }
  const TBlock above = block > 0 ? (*FBlocks)[block - 1] : TBlock{};
  const TBlock below = block + 1 < FBlocks->Size() ? (*FBlocks)[block + 1] : TBlock{};
  const std::optional<TRowMerges> merges = FSpans.For(block);
  auto layout = std::make_unique<TBlockLayout>(*FDocument, shown, block > 0 ? &above : nullptr,
                                               block + 1 < FBlocks->Size() ? &below : nullptr, *FFormats, FWidth,
                                               continues, continued, merges ? &*merges : nullptr);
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
