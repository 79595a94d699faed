#include "controls/Platform.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <windows.h>

namespace {

// Marks the windows whose system commands the filter below holds back.
const wchar_t kFixedProperty[] = L"Tom3FixedFrame";

HWND Handle(QWidget* window) { return reinterpret_cast<HWND>(window->winId()); }

// Windows itself moves, sizes and restores a window on system commands: from the
// title bar, the system menu, the keyboard (Alt+Space, Win+arrows) and the
// taskbar. A fixed window takes only Minimize and Close, and Restore while it is
// minimized, which brings it back maximized.
class TFixedFrameFilter : public QAbstractNativeEventFilter {
public:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override {
    if (eventType != "windows_generic_MSG") return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_SYSCOMMAND || !GetPropW(msg->hwnd, kFixedProperty)) return false;
    switch (msg->wParam & 0xFFF0) {
    case SC_MOVE:
    case SC_SIZE:
    case SC_MAXIMIZE: break;
    case SC_RESTORE:
      if (IsIconic(msg->hwnd)) return false;
      break;
    default: return false;
    }
    *result = 0;
    return true;
  }
};

}  // namespace

QStringList SystemFontFiles() {
  // Windows has Tahoma among its own fonts.
  return {};
}

void KeepSessionBusFromStarting() {
  // Qt for Windows is built without D-Bus.
}

QString QtTranslationsFolder() {
  // The zip carries them beside the program.
  return QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
}

QFont::HintingPreference DesignFontHinting() {
  // Windows' Tahoma is hinted for these small sizes, and drawn as Windows draws it
  // everywhere else; any other preference would draw it through DirectWrite.
  return QFont::PreferDefaultHinting;
}

bool PlatformMaximizesFixedWindows() { return true; }

void RequestFixedFrame(QWidget* window) {
  static TFixedFrameFilter filter;
  static const bool installed = (QCoreApplication::instance()->installNativeEventFilter(&filter), true);
  (void)installed;

  const HWND hwnd = Handle(window);
  LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  style &= ~static_cast<LONG_PTR>(WS_THICKFRAME | WS_MAXIMIZEBOX);
  style |= WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  SetWindowLongPtrW(hwnd, GWL_STYLE, style);
  if (HMENU menu = GetSystemMenu(hwnd, FALSE)) {
    for (UINT command : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MAXIMIZE}) DeleteMenu(menu, command, MF_BYCOMMAND);
  }
  SetPropW(hwnd, kFixedProperty, reinterpret_cast<HANDLE>(1));
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void RequestDialogFrame(QWidget* window) {
  // Qt's fixed-size dialog hint already gives a frame that moves and closes only.
  (void)window;
}

void SetExactTitle(QWidget* window, const QString& title) {
  if (!window->internalWinId()) return;
  SetWindowTextW(Handle(window), reinterpret_cast<const wchar_t*>(title.utf16()));
}

bool FrameExtents(QWidget* window, QMargins* extents) {
  (void)window;
  (void)extents;
  return false;
}

// Windows maximizes the form itself, so no frame needs watching.
class TFrameWatch::TFilter {};

TFrameWatch::TFrameWatch(QWidget* window, std::function<void()> changed) : FFilter(std::make_unique<TFilter>()) {
  (void)window;
  (void)changed;
}

TFrameWatch::~TFrameWatch() = default;
