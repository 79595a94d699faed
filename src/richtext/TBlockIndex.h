#pragma once

#include "document/TDocumentLimits.h"
#include "document/TRichDocument.h"

#include <vector>

// The blocks the view scrolls over: the document's own, except that a paragraph
// longer than kMaxBlockChars, or of more than kMaxBlockRuns runs of distinct shapes,
// is cut (at a space where there is one) into pieces, so that no single layout has
// to shape a whole file that has no line breaks. Lines still run across the cuts:
// see TLayoutCache::Start. Only the paragraphs the document lists as long are looked
// at, so that a document of millions of short paragraphs opens without visiting them.
class TBlockIndex {
public:
  // Shaping costs tens of bytes and some microseconds per character; a block of
  // this size lays out in about a millisecond.
  static constexpr std::uint32_t kMaxBlockChars = kMaxLaidOutParagraphChars;
  // Each change of shape (font, size, style, spacing) is shaped on its own and costs
  // as much as tens of characters: a paragraph whose every letter has its own size is
  // cut sooner, into pieces of a few lines of ordinary letters, since one line of huge
  // ones may fill the screen. Changes of colour alone are not shaped
  // (TFormatCache::Shape) and do not count.
  static constexpr std::size_t kMaxBlockRuns = kMaxLaidOutParagraphRuns / 4;

  void Reset(const TRichDocument& document);

  std::size_t Size() const { return FSize; }
  TBlock operator[](std::size_t index) const;
  // The block holding pos; a CR LF belongs to the block before it.
  std::size_t At(std::uint32_t pos) const;
  // Whether the block is a piece of the paragraph the block before it belongs to.
  bool Continues(std::size_t index) const;

private:
  // A paragraph cut into pieces: the document's block, the view's block of its first
  // piece, and where its pieces begin, in FPieceStarts; or, cut by its length alone,
  // Even: at a fixed stride, each moved back to a space (PieceStart).
  struct TCut {
    std::size_t Block = 0;
    std::size_t FirstView = 0;
    std::size_t FirstPiece = 0;
    std::size_t Pieces = 0;
    bool Even = false;
  };
  // The cut holding the view's block index or the last one before it, or null.
  const TCut* CutAtOrBefore(std::size_t index) const;
  std::uint32_t PieceStart(const TCut& cut, std::size_t piece) const;

  const TRichDocument* FDocument = nullptr;
  std::size_t FSize = 0;
  std::vector<TCut> FCuts;  // by Block, which orders FirstView too
  std::vector<std::uint32_t> FPieceStarts;
};
