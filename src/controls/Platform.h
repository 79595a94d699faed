#pragma once

#include <QFont>
#include <QMargins>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

// What differs between the platforms the reader runs on, in one interface; each
// platform has its own implementation file, chosen by the build.

// Font files that the system holds but does not offer to programs by itself; the
// application adds those that exist.
QStringList SystemFontFiles();

// Keeps the libraries behind Qt's D-Bus users from launching a message bus of their
// own where the session has none: the daemon they start outlives the reader. Qt then
// finds no bus, as on a machine without D-Bus. Call before the application object.
void KeepSessionBusFromStarting();

// Where Qt's translations of its own texts (edit menus, dialog buttons) are found.
QString QtTranslationsFolder();

// How the design font is hinted.
QFont::HintingPreference DesignFontHinting();

// Whether the platform maximizes a window that the reader can neither move nor
// resize. Window managers on X11 decline to, so the form fits itself to the work
// area there.
bool PlatformMaximizesFixedWindows();

// Asks for a frame that can be minimized and closed but not moved, resized or
// maximized by the reader.
void RequestFixedFrame(QWidget* window);

// Asks for the frame of a message box: it can be moved and closed, nothing else.
void RequestDialogFrame(QWidget* window);

// Writes the title the platform shows exactly as given. Qt itself replaces an
// empty title with the application's name.
void SetExactTitle(QWidget* window, const QString& title);

// The frame the window manager put around the window, or nothing when it has not
// said (yet), or where the form does not fit itself.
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
