# The one place that tells the platforms apart. TOM3_PLATFORM names the files that
# each differ per platform (src/controls/WindowManager<platform>.cpp and the file
# loader's), so that no other code needs to ask.
if(WIN32)
  set(TOM3_PLATFORM Windows)
else()
  # The window manager is reached through XCB where it is installed; without it
  # the X11 file compiles to requests that do nothing.
  find_path(TOM3_XCB_INCLUDE_DIR xcb/xcb.h)
  find_library(TOM3_XCB_LIBRARY xcb)
  set(TOM3_PLATFORM X11)
endif()
