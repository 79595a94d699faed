#pragma once

class QWidget;

// Asks the window manager for a frame that can be minimized and closed but not
// moved, resized or maximized by the reader. Window managers then decline to
// maximize it, so the form fits itself to the work area. Does nothing off X11.
void RequestFixedFrame(QWidget* window);
