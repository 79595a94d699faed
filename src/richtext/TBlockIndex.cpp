#include "richtext/TBlockIndex.h"

#include "document/LastAtOrBefore.h"

#include <algorithm>

namespace {

// How far back from the cut a space is looked for.
constexpr std::uint32_t kSpaceSearch = 256;

}  // namespace

void TBlockIndex::Reset(const TRichDocument& document) {
  const std::vector<TBlock>& blocks = document.Blocks();
  const std::vector<TRun>& runs = document.Runs();
  FSplit.clear();
  FContinues.clear();
  FBlocks = &blocks;
  // Where each paragraph's runs begin, walked beside the blocks; only a document of
  // more runs than one block may hold can have a paragraph of too many.
  const bool manyRuns = runs.size() > kMaxBlockRuns;
  std::size_t run = 0;
  auto tooLong = [&](const TBlock& b, std::size_t firstRun) {
    if (b.Row >= 0) return false;
    if (b.Length > kMaxBlockChars) return true;
    if (!manyRuns) return false;
    const std::size_t past = firstRun + kMaxBlockRuns;
    return past < runs.size() && runs[past].Start < b.Start + b.Length;
  };
  auto firstRunOf = [&](const TBlock& b) {
    while (run + 1 < runs.size() && runs[run + 1].Start <= b.Start) ++run;
    return run;
  };
  // Without many runs only the lengths count: one tight pass, as a text of millions of
  // short paragraphs is scanned on every load.
  const bool needed =
      manyRuns ? std::any_of(blocks.begin(), blocks.end(), [&](const TBlock& b) { return tooLong(b, firstRunOf(b)); })
               : std::any_of(blocks.begin(), blocks.end(),
                             [](const TBlock& b) { return b.Row < 0 && b.Length > kMaxBlockChars; });
  if (!needed) return;

  const QString& text = document.Text();
  run = 0;
  for (const TBlock& block : blocks) {
    const std::size_t firstRun = firstRunOf(block);
    if (!tooLong(block, firstRun)) {
      FSplit.push_back(block);
      FContinues.push_back(false);
      continue;
    }
    std::uint32_t start = block.Start;
    const std::uint32_t end = block.Start + block.Length;
    std::size_t r = firstRun;
    while (true) {
      std::uint32_t cut = std::min(end, start + kMaxBlockChars);
      // The run kMaxBlockRuns on from the piece's first ends it sooner.
      while (r + 1 < runs.size() && runs[r + 1].Start <= start) ++r;
      if (r + kMaxBlockRuns < runs.size()) cut = std::min(cut, std::max(start + 1, runs[r + kMaxBlockRuns].Start));
      if (cut >= end) break;
      std::uint32_t space = cut;
      const std::uint32_t floor = cut - std::min(kSpaceSearch, (cut - start) / 2);
      while (space > floor && text[space - 1] != u' ') --space;
      if (space > floor) cut = space;
      else if (text[cut - 1].isHighSurrogate() && cut - 1 > start) --cut;
      FSplit.push_back(TBlock{start, cut - start, block.ParaFormat, -1});
      FContinues.push_back(start != block.Start);
      start = cut;
    }
    FSplit.push_back(TBlock{start, end - start, block.ParaFormat, -1});
    FContinues.push_back(start != block.Start);
  }
  FBlocks = &FSplit;
}

std::size_t TBlockIndex::At(std::uint32_t pos) const {
  return IndexAtOrBefore(*FBlocks, pos, &TBlock::Start);
}
