# Installation: the reader, its icon, a desktop entry and the sample volume.
#
# The desktop entry starts the reader inside the installed volume's folder,
# because the program finds CHAPTERS only under its working directory. The
# prefix is known for certain only when installing (`cmake --install --prefix`
# may differ from the configured one), so the entry is written then.

include(GNUInstallDirs)

if(TARGET tom3)
  install(TARGETS tom3 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(EXISTS "${PROJECT_SOURCE_DIR}/data/tom3.png")
  install(FILES "${PROJECT_SOURCE_DIR}/data/tom3.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/16x16/apps)
endif()

if(DEFINED TOM3_VOLUME_DIR)
  install(DIRECTORY "${TOM3_VOLUME_DIR}/CHAPTERS"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/tom3/volume
          FILES_MATCHING PATTERN "*.rtf")
endif()

install(CODE "
  set(template \"${PROJECT_SOURCE_DIR}/data/tom3.desktop.in\")
  set(bindir \"${CMAKE_INSTALL_BINDIR}\")
  set(datadir \"${CMAKE_INSTALL_DATADIR}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/InstallDesktopEntry.cmake\")
")
