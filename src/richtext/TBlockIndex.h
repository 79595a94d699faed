#pragma once

#include "document/TRichDocument.h"

#include <vector>

// The blocks the view scrolls over: the document's own, except that a paragraph
// longer than kMaxBlockChars is cut (at a space where there is one) into several,
// so that no single layout has to shape a whole file that has no line breaks.
class TBlockIndex {
public:
  // Shaping costs tens of bytes and some microseconds per character; a block of
  // this size lays out in about a millisecond.
  static constexpr std::uint32_t kMaxBlockChars = 4096;

  void Reset(const TRichDocument& document);

  std::size_t Size() const { return FBlocks->size(); }
  const TBlock& operator[](std::size_t index) const { return (*FBlocks)[index]; }
  // The block holding pos; a CR LF belongs to the block before it.
  std::size_t At(std::uint32_t pos) const;

private:
  const std::vector<TBlock>* FBlocks = &FSplit;
  std::vector<TBlock> FSplit;  // used only when some paragraph had to be cut
};
