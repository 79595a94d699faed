#pragma once

// The screen the window lives on. Its size is read anew on every call, so a
// display that changes while the program runs is seen at once.
class TScreen {
public:
  int Width() const;
  int Height() const;
};

extern TScreen* Screen;
