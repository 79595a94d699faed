#include "richtext/TBlockIndex.h"

#include "document/LastAtOrBefore.h"
#include "richtext/TFormatCache.h"

#include <algorithm>

namespace {

// How far back from the cut a space is looked for.
constexpr std::uint32_t kSpaceSearch = 256;
// Where pieces of a paragraph cut by its length alone are cut before they are moved
// back to a space: so far apart that no piece is longer than kMaxBlockChars.
constexpr std::uint32_t kEvenStride = TBlockIndex::kMaxBlockChars - kSpaceSearch;

// The cut moved back to just after a space, where there is one near; never between
// the halves of a surrogate pair.
std::uint32_t AtSpace(const QString& text, std::uint32_t start, std::uint32_t cut) {
  std::uint32_t space = cut;
  const std::uint32_t floor = cut - std::min(kSpaceSearch, (cut - start) / 2);
  while (space > floor && text[space - 1] != u' ') --space;
  if (space > floor) return space;
  if (text[cut - 1].isHighSurrogate() && cut - 1 > start) return cut - 1;
  return cut;
}

}  // namespace

void TBlockIndex::Reset(const TRichDocument& document) {
  FDocument = &document;
  FCuts.clear();
  FPieceStarts.clear();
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
        if (!TFormatCache::SameShape(document.CharFormatAt(runs[r - 1].Format), document.CharFormatAt(runs[r].Format)))
          shapeStarts.push_back(runs[r].Start);
      }
    }
    // Cut by its length alone, a paragraph's pieces are found when asked for: a
    // paragraph of a whole file costs nothing here.
    if (shapeStarts.size() < kMaxBlockRuns) {
      const std::size_t pieces = 1 + (block.Length - 1) / kEvenStride;
      if (pieces < 2) continue;
      FCuts.push_back(TCut{b, b + added, 0, pieces, true});
      added += pieces - 1;
      continue;
    }
    const std::size_t firstPiece = FPieceStarts.size();
    std::uint32_t start = block.Start;
    while (true) {
      FPieceStarts.push_back(start);
      std::uint32_t cut = std::min(end, start + kMaxBlockChars);
      // The run kMaxBlockRuns on from the piece's first ends it sooner.
      const auto next = std::upper_bound(shapeStarts.begin(), shapeStarts.end(), start);
      if (static_cast<std::size_t>(shapeStarts.end() - next) >= kMaxBlockRuns)
        cut = std::min(cut, std::max(start + 1, next[kMaxBlockRuns - 1]));
      if (cut >= end) break;
      start = AtSpace(text, start, cut);
    }
    const std::size_t pieces = FPieceStarts.size() - firstPiece;
    if (pieces < 2) {
      FPieceStarts.resize(firstPiece);
      continue;
    }
    FCuts.push_back(TCut{b, b + added, firstPiece, pieces, false});
    added += pieces - 1;
  }
  FSize = blocks.size() + added;
}

const TBlockIndex::TCut* TBlockIndex::CutAtOrBefore(std::size_t index) const {
  const auto it = LastAtOrBefore(FCuts, index, &TCut::FirstView);
  return it == FCuts.end() ? nullptr : &*it;
}

TBlock TBlockIndex::operator[](std::size_t index) const {
  const std::vector<TBlock>& blocks = FDocument->Blocks();
  const TCut* cut = FCuts.empty() ? nullptr : CutAtOrBefore(index);
  if (!cut) return blocks[index];
  if (index >= cut->FirstView + cut->Pieces) return blocks[index - (cut->FirstView - cut->Block) - (cut->Pieces - 1)];
  const TBlock& paragraph = blocks[cut->Block];
  const std::size_t piece = index - cut->FirstView;
  const std::uint32_t start = PieceStart(*cut, piece);
  const std::uint32_t end = piece + 1 < cut->Pieces ? PieceStart(*cut, piece + 1) : paragraph.Start + paragraph.Length;
  return TBlock{start, end - start, paragraph.ParaFormat, -1};
}

std::uint32_t TBlockIndex::PieceStart(const TCut& cut, std::size_t piece) const {
  if (!cut.Even) return FPieceStarts[cut.FirstPiece + piece];
  const std::uint32_t start = FDocument->Blocks()[cut.Block].Start;
  if (piece == 0) return start;
  const std::uint32_t nominal = start + static_cast<std::uint32_t>(piece) * kEvenStride;
  return AtSpace(FDocument->Text(), nominal - kEvenStride, nominal);
}

bool TBlockIndex::Continues(std::size_t index) const {
  const TCut* cut = FCuts.empty() ? nullptr : CutAtOrBefore(index);
  return cut && index > cut->FirstView && index < cut->FirstView + cut->Pieces;
}

std::size_t TBlockIndex::At(std::uint32_t pos) const {
  const std::size_t block = FDocument->BlockAt(pos);
  if (FCuts.empty()) return block;
  const auto it = LastAtOrBefore(FCuts, block, &TCut::Block);
  if (it == FCuts.end()) return block;
  const std::size_t before = it->FirstView - it->Block;
  if (it->Block < block) return block + before + it->Pieces - 1;
  if (it->Even) {
    const std::uint32_t start = FDocument->Blocks()[block].Start;
    std::size_t piece = std::min<std::size_t>((pos - std::min(pos, start)) / kEvenStride, it->Pieces - 1);
    // The next piece may begin a little before its nominal cut, at a space.
    if (piece + 1 < it->Pieces && pos >= PieceStart(*it, piece + 1)) ++piece;
    return it->FirstView + piece;
  }
  const auto first = FPieceStarts.begin() + static_cast<std::ptrdiff_t>(it->FirstPiece);
  const auto piece = std::upper_bound(first + 1, first + static_cast<std::ptrdiff_t>(it->Pieces), pos);
  return it->FirstView + static_cast<std::size_t>(piece - first - 1);
}
