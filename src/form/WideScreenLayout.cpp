/*
 * Computes a control's left edge from plain numbers, moving nothing itself.
 */
#include "form/WideScreenLayout.h"

#include <algorithm>

int WideScreenLeft(int screenWidth, int currentLeft, int wideLeft, int controlWidth, int clientWidth) {
  if (screenWidth < kWideScreenMinWidth) return currentLeft;
  // Zero wins when the control is wider than the client area.
  return std::max(0, std::min(wideLeft, clientWidth - controlWidth));
}
