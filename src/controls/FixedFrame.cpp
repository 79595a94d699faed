#include "FixedFrame.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdint>
#include <cstring>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define TOM3_HAVE_XCB 1
#endif

#ifdef TOM3_HAVE_XCB
namespace {

// The Motif hints that window managers still read for allowed functions.
enum : std::uint32_t {
  kMwmHintsFunctions = 1u << 0,    // the functions field is valid
  kMwmHintsDecorations = 1u << 1,  // the decorations field is valid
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

}  // namespace
#endif

void RequestFixedFrame(QWidget* window) {
#ifdef TOM3_HAVE_XCB
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return;
  xcb_connection_t* connection = x11->connection();
  const xcb_atom_t hintsAtom = Atom(connection, "_MOTIF_WM_HINTS");
  if (hintsAtom == XCB_ATOM_NONE) return;
  const std::uint32_t hints[5] = {
      kMwmHintsFunctions | kMwmHintsDecorations,
      kMwmFuncMinimize | kMwmFuncClose,
      kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu | kMwmDecorMinimize,
      0,
      0,
  };
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), hintsAtom,
                      hintsAtom, 32, 5, hints);
  xcb_flush(connection);
#else
  (void)window;
#endif
}
