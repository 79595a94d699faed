/*
 * Keeps paragraph styles by number; a repeated number replaces the earlier, even when full.
 */
#include "rtf/TRtfStyleSheet.h"

#include "rtf/TRtfLimits.h"

void TRtfStyleSheet::CommitEntry(const TRtfStyle& style) {
  FOpen = false;
  if (FOther) return;
  if (FStyles.size() >= kMaxStyles && FStyles.find(FNumber) == FStyles.end()) return;
  FStyles.insert_or_assign(FNumber, style);
}
