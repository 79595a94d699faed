# What the build knows of the platform. TOM3_PLATFORM names the component layer's
# platform file (src/controls/Platform<platform>.cpp); src/file and src/codepage pick their
# chapter-file and code-page files the same way. No other code asks.
if(WIN32)
  set(TOM3_PLATFORM Windows)
else()
  # The window manager is reached through XCB where it is installed; without it
  # the X11 file compiles to requests that do nothing.
  find_path(TOM3_XCB_INCLUDE_DIR xcb/xcb.h)
  find_library(TOM3_XCB_LIBRARY xcb)
  set(TOM3_PLATFORM X11)
endif()
