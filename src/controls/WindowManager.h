#pragma once

#include <QMargins>

#include <functional>
#include <memory>

class QString;
class QWidget;

// Asks the window manager for a frame that can be minimized and closed but not
// moved, resized or maximized by the reader. Window managers then decline to
// maximize it, so the form fits itself to the work area. Does nothing off X11.
void RequestFixedFrame(QWidget* window);

// Asks for the frame of a message box: it can be moved and closed, nothing else.
void RequestDialogFrame(QWidget* window);

// Writes the title the window manager shows exactly as given. Qt itself replaces
// an empty title with the application's name. Does nothing off X11.
void SetExactTitle(QWidget* window, const QString& title);

// The frame the window manager put around the window, or nothing when it has not
// said (yet), or off X11.
bool FrameExtents(QWidget* window, QMargins* extents);

// Calls changed whenever the window manager announces a new frame for the window.
class TFrameWatch {
public:
  TFrameWatch(QWidget* window, std::function<void()> changed);
  ~TFrameWatch();
  TFrameWatch(const TFrameWatch&) = delete;
  TFrameWatch& operator=(const TFrameWatch&) = delete;

private:
  class TFilter;
  std::unique_ptr<TFilter> FFilter;
};
