#include "richtext/TBlockIndex.h"

#include "document/LastAtOrBefore.h"

#include <algorithm>

namespace {

// How far back from the cut a space is looked for.
constexpr std::uint32_t kSpaceSearch = 256;

}  // namespace

void TBlockIndex::Reset(const TRichDocument& document) {
  const std::vector<TBlock>& blocks = document.Blocks();
  FSplit.clear();
  const bool needed = std::any_of(blocks.begin(), blocks.end(),
                                  [](const TBlock& b) { return b.Row < 0 && b.Length > kMaxBlockChars; });
  if (!needed) {
    FBlocks = &blocks;
    return;
  }
  const QString& text = document.Text();
  for (const TBlock& block : blocks) {
    if (block.Row >= 0 || block.Length <= kMaxBlockChars) {
      FSplit.push_back(block);
      continue;
    }
    std::uint32_t start = block.Start;
    const std::uint32_t end = block.Start + block.Length;
    while (end - start > kMaxBlockChars) {
      std::uint32_t cut = start + kMaxBlockChars;
      std::uint32_t space = cut;
      while (space > cut - kSpaceSearch && text[space - 1] != u' ') --space;
      if (space > cut - kSpaceSearch) cut = space;
      else if (text[cut - 1].isHighSurrogate()) --cut;
      FSplit.push_back(TBlock{start, cut - start, block.ParaFormat, -1});
      start = cut;
    }
    FSplit.push_back(TBlock{start, end - start, block.ParaFormat, -1});
  }
  FBlocks = &FSplit;
}

std::size_t TBlockIndex::At(std::uint32_t pos) const {
  return IndexAtOrBefore(*FBlocks, pos, &TBlock::Start);
}
