#pragma once

#include "document/TRichDocument.h"

#include <cstdint>

// One block the view scrolls over and lays out as one: a paragraph or a table row
// of the document, or a cut of a long paragraph (TBlockIndex). Not the document's
// TBlock: a cut holds part of one.
struct TViewBlock {
  std::uint32_t Start = 0;
  std::uint32_t Length = 0;
  std::uint32_t ParaFormat = 0;  // of its paragraph; for a row, its first cell's
  std::int32_t Row = -1;         // index into the document's rows, or -1 for (a cut of) a paragraph

  // The whole of a document block.
  static TViewBlock Of(const TBlock& block) {
    return TViewBlock{block.Start, block.Length, block.ParaFormat, block.Row};
  }
};

// Where a cut of a long paragraph meets the cuts beside it.
struct TCutSides {
  bool Continues = false;  // a cut after its paragraph's first: no first-line indent, no space or border above
  bool Continued = false;  // a cut before its paragraph's last: no space or border below
};
