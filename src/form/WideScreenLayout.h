#pragma once

// Screens at least this wide move five controls of the window to the right.
inline constexpr int kWideScreenMinWidth = 1036;

// The left edge a control takes when the wide-screen rule is applied: on a wide
// screen its wide position, pulled left just enough to keep the whole control
// inside the client area; on a narrower screen it stays where it is.
int WideScreenLeft(int screenWidth, int currentLeft, int wideLeft, int controlWidth, int clientWidth);
