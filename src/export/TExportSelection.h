#pragma once

#include "document/TRichDocument.h"

#include <cstdint>
#include <vector>

// What a selection takes to the clipboard, as the writers of its formats read it.
// Within one cell or among plain paragraphs it is the selected text itself; once it
// crosses from one cell to another, every cell it touches goes whole, as the view
// shows it.
class TExportSelection {
public:
  // A selected part of a paragraph (or of a cell's text, when the selection stays
  // in one cell), or the cells [FirstCell, EndCell) of a row taken whole.
  struct TItem {
    std::uint32_t From = 0;
    std::uint32_t To = 0;
    std::uint32_t ParaFormat = 0;
    std::int32_t Row = -1;
    std::uint32_t FirstCell = 0;
    std::uint32_t EndCell = 0;
  };

  TExportSelection(const TRichDocument& document, std::uint32_t start, std::uint32_t end);

  const TRichDocument& Document() const { return FDocument; }
  const std::vector<TItem>& Items() const { return FItems; }
  // Whether the selection takes the line break after its last block.
  bool LineBreakAfter() const { return FLineBreakAfter; }
  std::uint32_t Length() const { return FLength; }

private:
  // The cells of the row block that [start, end] touches, as an item.
  TItem TouchedCells(std::int32_t row, std::uint32_t start, std::uint32_t end) const;

  const TRichDocument& FDocument;
  std::vector<TItem> FItems;
  bool FLineBreakAfter = false;
  std::uint32_t FLength = 0;
};
