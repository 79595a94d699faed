#pragma once

#include "document/TDocumentLimits.h"
#include "document/TRichDocument.h"
#include "richtext/TViewBlock.h"

#include <vector>

// The blocks the view scrolls over: the document's own, except that a paragraph
// longer than kMaxBlockChars, or of more than kMaxBlockRuns runs of distinct shapes,
// is cut (at a space where there is one) into cuts, blocks of their own, so that no
// single layout has to shape a whole file that has no line breaks. Lines still run
// across the cuts: see TLineStartSync. Only the paragraphs the document lists as long are looked
// at, so that a document of millions of short paragraphs opens without visiting them.
class TBlockIndex {
public:
  // Shaping costs tens of bytes and some microseconds per character; a block of
  // this size lays out in about a millisecond.
  static constexpr std::uint32_t kMaxBlockChars = kMaxLaidOutParagraphChars;
  // Each change of shape (font, size, style, spacing) is shaped on its own and costs
  // as much as tens of characters: a paragraph whose every letter has its own size is
  // cut sooner, into cuts of a few lines of ordinary letters, since one line of huge
  // ones may fill the screen. Changes of colour alone are not shaped
  // (TRunShape.h) and do not count.
  static constexpr std::size_t kMaxBlockRuns = kMaxLaidOutParagraphRuns / 4;

  void Reset(const TRichDocument& document);

  std::size_t Size() const { return FSize; }
  TViewBlock operator[](std::size_t index) const;
  // The block holding pos; a CR LF belongs to the block before it.
  std::size_t At(std::uint32_t pos) const;
  // Whether the block is a cut of the paragraph the block before it belongs to.
  bool Continues(std::size_t index) const;

private:
  // A paragraph cut into cuts: the document's block, the view's block of its first
  // cut, and where its cuts begin, in FCutStarts; or, cut by its length alone, Even:
  // at a fixed stride, each moved back to a space (CutStart).
  struct TCutParagraph {
    std::size_t Block = 0;
    std::size_t FirstView = 0;
    std::size_t FirstCut = 0;
    std::size_t Cuts = 0;
    bool Even = false;
  };
  // The cut paragraph holding the view's block index or the last one before it, or null.
  const TCutParagraph* CutAtOrBefore(std::size_t index) const;
  std::uint32_t CutStart(const TCutParagraph& paragraph, std::size_t cut) const;

  const TRichDocument* FDocument = nullptr;
  std::size_t FSize = 0;
  std::vector<TCutParagraph> FCutParagraphs;  // by Block, which orders FirstView too
  std::vector<std::uint32_t> FCutStarts;
};
