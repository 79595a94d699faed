#pragma once

#include "document/TRichDocument.h"
#include "rtf/TRtfControlWords.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The colour table of a file's header (\colortbl): the colours that \cf,
// \cb, borders and shading name by their index.
class TRtfColorTable {
public:
  // The table's destination begins: no entry is open.
  void Begin() { FRed = FGreen = FBlue = -1; }
  void EntryWord(TRtfWordId id, std::int32_t param);
  // ';' ends an entry; one without any colour word is the automatic colour.
  void CommitEntry();
  // At the table's closing brace: an entry without its ';' still counts.
  void End() {
    if (FRed >= 0 || FGreen >= 0 || FBlue >= 0) CommitEntry();
  }
  // The colour of an index into the table; past its end, automatic.
  TColorRef At(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= FColors.size()) return kAutoColor;
    return FColors[static_cast<std::size_t>(index)];
  }
  // Grows with every entry kept: a colour looked up earlier still reads the
  // same while this is unchanged.
  std::size_t Generation() const { return FColors.size(); }

private:
  std::vector<TColorRef> FColors;
  std::int32_t FRed = -1, FGreen = -1, FBlue = -1;
};
