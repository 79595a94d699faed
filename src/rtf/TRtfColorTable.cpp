/*
 * Collects the colour words of one entry and packs them into a table colour when the entry ends.
 */
#include "rtf/TRtfColorTable.h"

#include "rtf/TRtfLimits.h"

#include <algorithm>

void TRtfColorTable::EntryWord(TRtfWordId id, std::int32_t param) {
  if (id == TRtfWordId::Red) FRed = std::clamp(param, 0, 255);
  if (id == TRtfWordId::Green) FGreen = std::clamp(param, 0, 255);
  if (id == TRtfWordId::Blue) FBlue = std::clamp(param, 0, 255);
}

void TRtfColorTable::CommitEntry() {
  if (FColors.size() < kMaxColors) {
    // With \red255 alone the entry is not automatic: the components left at -1 count as 0, giving
    // 0xFF0000.
    const bool automatic = FRed < 0 && FGreen < 0 && FBlue < 0;
    FColors.push_back(
        automatic ? kAutoColor
                  : static_cast<TColorRef>(std::max(FRed, 0) << 16 | std::max(FGreen, 0) << 8 | std::max(FBlue, 0)));
  }
  FRed = FGreen = FBlue = -1;
}
