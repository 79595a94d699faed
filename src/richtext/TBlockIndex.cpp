#include "richtext/TBlockIndex.h"

#include "document/LastAtOrBefore.h"
#include "richtext/TRunShape.h"

#include <algorithm>

namespace {

// How far back from where a paragraph is cut a space is looked for.
constexpr std::uint32_t kSpaceSearch = 256;
// Where a paragraph cut by its length alone is cut before each cut is moved back to
// a space: so far apart that no cut is longer than kMaxBlockChars.
constexpr std::uint32_t kEvenStride = TBlockIndex::kMaxBlockChars - kSpaceSearch;

// Where a cut that would begin at at begins: just after a space, where there is one
// near; never between the halves of a surrogate pair.
std::uint32_t AtSpace(const QString& text, std::uint32_t start, std::uint32_t at) {
  std::uint32_t space = at;
  const std::uint32_t floor = at - std::min(kSpaceSearch, (at - start) / 2);
  while (space > floor && text[space - 1] != u' ') --space;
  if (space > floor) return space;
  if (text[at - 1].isHighSurrogate() && at - 1 > start) return at - 1;
  return at;
}

}  // namespace

void TBlockIndex::Reset(const TRichDocument& document) {
  FDocument = &document;
  FCutParagraphs.clear();
  FCutStarts.clear();
  const std::vector<TBlock>& blocks = document.Blocks();
  const std::vector<TRun>& runs = document.Runs();
  const QString& text = document.Text();
  std::size_t added = 0;
  std::vector<std::uint32_t> shapeStarts;
  for (const std::uint32_t b : document.LongParagraphs()) {
    if (b >= blocks.size() || blocks[b].Row >= 0) continue;
    const TBlock& block = blocks[b];
    const std::uint32_t end = block.Start + block.Length;
    // Where runs of another shape begin inside the paragraph.
    shapeStarts.clear();
    if (!runs.empty()) {
      for (std::size_t r = document.RunAt(block.Start) + 1; r < runs.size() && runs[r].Start < end; ++r) {
        if (!SameShape(document.CharFormatAt(runs[r - 1].Format), document.CharFormatAt(runs[r].Format)))
          shapeStarts.push_back(runs[r].Start);
      }
    }
    // Cut by its length alone, a paragraph's cuts are found when asked for: a
    // paragraph of a whole file costs nothing here.
    if (shapeStarts.size() < kMaxBlockRuns) {
      const std::size_t cuts = 1 + (block.Length - 1) / kEvenStride;
      if (cuts < 2) continue;
      FCutParagraphs.push_back(TCutParagraph{b, b + added, 0, cuts, true});
      added += cuts - 1;
      continue;
    }
    const std::size_t firstCut = FCutStarts.size();
    std::uint32_t start = block.Start;
    while (true) {
      FCutStarts.push_back(start);
      std::uint32_t next = std::min(end, start + kMaxBlockChars);
      // The run kMaxBlockRuns on from the cut's first ends it sooner.
      const auto shape = std::upper_bound(shapeStarts.begin(), shapeStarts.end(), start);
      if (static_cast<std::size_t>(shapeStarts.end() - shape) >= kMaxBlockRuns)
        next = std::min(next, std::max(start + 1, shape[kMaxBlockRuns - 1]));
      if (next >= end) break;
      start = AtSpace(text, start, next);
    }
    const std::size_t cuts = FCutStarts.size() - firstCut;
    if (cuts < 2) {
      FCutStarts.resize(firstCut);
      continue;
    }
    FCutParagraphs.push_back(TCutParagraph{b, b + added, firstCut, cuts, false});
    added += cuts - 1;
  }
  FSize = blocks.size() + added;
}

const TBlockIndex::TCutParagraph* TBlockIndex::CutAtOrBefore(std::size_t index) const {
  const auto it = LastAtOrBefore(FCutParagraphs, index, &TCutParagraph::FirstView);
  return it == FCutParagraphs.end() ? nullptr : &*it;
}

TViewBlock TBlockIndex::operator[](std::size_t index) const {
  const std::vector<TBlock>& blocks = FDocument->Blocks();
  const TCutParagraph* paragraph = FCutParagraphs.empty() ? nullptr : CutAtOrBefore(index);
  if (!paragraph) return TViewBlock::Of(blocks[index]);
  if (index >= paragraph->FirstView + paragraph->Cuts)
    return TViewBlock::Of(blocks[index - (paragraph->FirstView - paragraph->Block) - (paragraph->Cuts - 1)]);
  const TBlock& whole = blocks[paragraph->Block];
  const std::size_t cut = index - paragraph->FirstView;
  const std::uint32_t start = CutStart(*paragraph, cut);
  const std::uint32_t end = cut + 1 < paragraph->Cuts ? CutStart(*paragraph, cut + 1) : whole.Start + whole.Length;
  return TViewBlock{start, end - start, whole.ParaFormat, -1};
}

std::uint32_t TBlockIndex::CutStart(const TCutParagraph& paragraph, std::size_t cut) const {
  if (!paragraph.Even) return FCutStarts[paragraph.FirstCut + cut];
  const std::uint32_t start = FDocument->Blocks()[paragraph.Block].Start;
  if (cut == 0) return start;
  const std::uint32_t nominal = start + static_cast<std::uint32_t>(cut) * kEvenStride;
  return AtSpace(FDocument->Text(), nominal - kEvenStride, nominal);
}

bool TBlockIndex::Continues(std::size_t index) const {
  const TCutParagraph* paragraph = FCutParagraphs.empty() ? nullptr : CutAtOrBefore(index);
  return paragraph && index > paragraph->FirstView && index < paragraph->FirstView + paragraph->Cuts;
}

std::size_t TBlockIndex::At(std::uint32_t pos) const {
  const std::size_t block = FDocument->BlockAt(pos);
  if (FCutParagraphs.empty()) return block;
  const auto it = LastAtOrBefore(FCutParagraphs, block, &TCutParagraph::Block);
  if (it == FCutParagraphs.end()) return block;
  const std::size_t before = it->FirstView - it->Block;
  if (it->Block < block) return block + before + it->Cuts - 1;
  if (it->Even) {
    const std::uint32_t start = FDocument->Blocks()[block].Start;
    std::size_t cut = std::min<std::size_t>((pos - std::min(pos, start)) / kEvenStride, it->Cuts - 1);
    // The next cut may begin a little before its nominal place, at a space.
    if (cut + 1 < it->Cuts && pos >= CutStart(*it, cut + 1)) ++cut;
    return it->FirstView + cut;
  }
  const auto first = FCutStarts.begin() + static_cast<std::ptrdiff_t>(it->FirstCut);
  const auto cut = std::upper_bound(first + 1, first + static_cast<std::ptrdiff_t>(it->Cuts), pos);
  return it->FirstView + static_cast<std::size_t>(cut - first - 1);
}
