#pragma once

#include "document/TRichDocument.h"

#include <vector>

// The blocks the view scrolls over: the document's own, except that a paragraph
// longer than kMaxBlockChars, or of more than kMaxBlockRuns runs, is cut (at a
// space where there is one) into pieces, so that no single layout has to shape a
// whole file that has no line breaks. Lines still run across the cuts: see
// TLayoutCache::Start.
class TBlockIndex {
public:
  // Shaping costs tens of bytes and some microseconds per character; a block of
  // this size lays out in about a millisecond.
  static constexpr std::uint32_t kMaxBlockChars = 4096;
  // Each change of format is shaped on its own and costs as much as tens of
  // characters: a paragraph whose every letter has its own size is cut sooner.
  static constexpr std::size_t kMaxBlockRuns = 256;

  void Reset(const TRichDocument& document);

  std::size_t Size() const { return FBlocks->size(); }
  const TBlock& operator[](std::size_t index) const { return (*FBlocks)[index]; }
  // The block holding pos; a CR LF belongs to the block before it.
  std::size_t At(std::uint32_t pos) const;
  // Whether the block is a piece of the paragraph the block before it belongs to.
  bool Continues(std::size_t index) const { return index < FContinues.size() && FContinues[index]; }

private:
  const std::vector<TBlock>* FBlocks = &FSplit;
  std::vector<TBlock> FSplit;     // used only when some paragraph had to be cut
  std::vector<bool> FContinues;  // the same, per block of FSplit
};
