#pragma once

#include <QColor>

// The named colours the window's design uses, each defined here alone.
inline constexpr QColor clMoneyGreen(192, 220, 192);  // the pale green of the window and the text view
inline constexpr QColor clWindowText(0, 0, 0);
inline constexpr QColor clFuchsia(255, 0, 255);
