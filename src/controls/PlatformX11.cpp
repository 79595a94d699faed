#include "controls/Platform.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

// CMake defines TOM3_HAVE_XCB where it found XCB.
#ifdef TOM3_HAVE_XCB
#include <xcb/xcb.h>
#endif

#ifdef TOM3_HAVE_XCB
namespace {

// The Motif hints that window managers still read for allowed functions.
enum : std::uint32_t {
  kMwmHintsFunctions = 1u << 0,    // the functions field is valid
  kMwmHintsDecorations = 1u << 1,  // the decorations field is valid
  kMwmFuncMove = 1u << 2,          // may be moved
  kMwmFuncMinimize = 1u << 3,      // may be minimized
  kMwmFuncClose = 1u << 5,         // may be closed
  kMwmDecorBorder = 1u << 1,       // a thin border
  kMwmDecorTitle = 1u << 3,        // a title bar
  kMwmDecorMenu = 1u << 4,         // a system menu
  kMwmDecorMinimize = 1u << 5,     // a Minimize button
};

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  free(reply);
  return atom;
}

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

struct TAtoms {
  xcb_atom_t MotifHints;
  xcb_atom_t FrameExtents;
  xcb_atom_t NetWmName;
  xcb_atom_t Utf8String;
};

// Interned once: each lookup is a round trip to the X server, and the frame is
// read on every move and resize of the window. Call only with a connection.
const TAtoms& Atoms(xcb_connection_t* connection) {
  static const TAtoms atoms{Atom(connection, "_MOTIF_WM_HINTS"), Atom(connection, "_NET_FRAME_EXTENTS"),
                            Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING")};
  return atoms;
}

void RequestFrame(QWidget* window, std::uint32_t functions, std::uint32_t decorations) {
  xcb_connection_t* connection = Connection();
  if (!connection || !window->internalWinId()) return;
  const xcb_atom_t hintsAtom = Atoms(connection).MotifHints;
  if (hintsAtom == XCB_ATOM_NONE) return;
  const std::uint32_t hints[5] = {kMwmHintsFunctions | kMwmHintsDecorations, functions, decorations, 0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->internalWinId()), hintsAtom,
                      hintsAtom, 32, 5, hints);
  xcb_flush(connection);
}

}  // namespace
#endif

QStringList SystemFontFiles() {
  // Debian's metric-compatible Tahoma lies where fontconfig does not look. Only the
  // regular face is taken: the bold file there draws regular-looking glyphs on wider
  // advances, so bold is better made from the regular face.
  return {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")};
}

void KeepSessionBusFromStarting() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
  // Without the address, libdbus and GLib use the user's bus here, if it runs, and
  // only then launch one.
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  struct stat info {};
  if (!runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &info) == 0 && S_ISSOCK(info.st_mode) &&
      info.st_uid == ::getuid())
    return;
  // An address of no known kind: every connection to it fails at once, starting nothing.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

QFont::HintingPreference DesignFontHinting() {
  // That Tahoma loses small marks such as the breve of Й under full hinting.
  return QFont::PreferVerticalHinting;
}

bool PlatformMaximizesFixedWindows() { return false; }

void RequestFixedFrame(QWidget* window) {
#ifdef TOM3_HAVE_XCB
  RequestFrame(window, kMwmFuncMinimize | kMwmFuncClose,
               kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu | kMwmDecorMinimize);
#else
  (void)window;
#endif
}

void RequestDialogFrame(QWidget* window) {
#ifdef TOM3_HAVE_XCB
  RequestFrame(window, kMwmFuncMove | kMwmFuncClose, kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu);
#else
  (void)window;
#endif
}

void SetExactTitle(QWidget* window, const QString& title) {
#ifdef TOM3_HAVE_XCB
  xcb_connection_t* connection = Connection();
  if (!connection || !window->internalWinId()) return;
  const QByteArray utf8 = title.toUtf8();
  const auto id = static_cast<xcb_window_t>(window->internalWinId());
  const xcb_atom_t utf8String = Atoms(connection).Utf8String;
  const xcb_atom_t netName = Atoms(connection).NetWmName;
  if (netName != XCB_ATOM_NONE && utf8String != XCB_ATOM_NONE) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netName, utf8String, 8,
                        static_cast<std::uint32_t>(utf8.size()), utf8.constData());
  }
  if (title.isEmpty()) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
  }
  xcb_flush(connection);
#else
  (void)window;
  (void)title;
#endif
}

bool FrameExtents(QWidget* window, QMargins* extents) {
#ifdef TOM3_HAVE_XCB
  xcb_connection_t* connection = Connection();
  if (!connection || !window->internalWinId()) return false;
  const xcb_atom_t atom = Atoms(connection).FrameExtents;
  if (atom == XCB_ATOM_NONE) return false;
  xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->internalWinId()),
                                                      atom, XCB_ATOM_CARDINAL, 0, 4);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
  if (!reply) return false;
  bool found = false;
  if (reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    // left, right, top, bottom
    *extents = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3]));
    found = true;
  }
  free(reply);
  return found;
#else
  (void)window;
  (void)extents;
  return false;
#endif
}

class TFrameWatch::TFilter : public QAbstractNativeEventFilter {
public:
  TFilter(QWidget* window, std::function<void()> changed) : FWindow(window), FChanged(std::move(changed)) {}

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
#ifdef TOM3_HAVE_XCB
    if (eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
    if (!FWindow->internalWinId() || notify->window != static_cast<xcb_window_t>(FWindow->internalWinId()))
      return false;
    xcb_connection_t* connection = Connection();
    if (connection && notify->atom == Atoms(connection).FrameExtents) FChanged();
#else
    (void)eventType;
    (void)message;
#endif
    return false;
  }

private:
  QWidget* FWindow;
  std::function<void()> FChanged;
};

TFrameWatch::TFrameWatch(QWidget* window, std::function<void()> changed)
    : FFilter(std::make_unique<TFilter>(window, std::move(changed))) {
  QCoreApplication::instance()->installNativeEventFilter(FFilter.get());
}

TFrameWatch::~TFrameWatch() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(FFilter.get());
}
