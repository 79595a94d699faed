# Installation: the reader, its icons, a desktop entry, the AppStream metadata and
# the sample volume; `cmake --build BUILD --target uninstall` removes what the last
# installation from BUILD put in place.
#
# The desktop entry starts the reader inside the installed volume's folder,
# because the program finds CHAPTERS only under its working directory. The
# prefix is known for certain only when installing (`cmake --install --prefix`
# may differ from the configured one), so the entry is written then.

include(GNUInstallDirs)

# The AppStream id: reverse-DNS, after the application's title.
set(TOM3_APP_ID "ru.tavrolin.tom3")

if(TARGET tom3)
  install(TARGETS tom3 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The theme's icons, each size drawn for itself, and the scalable one.
file(GLOB tom3IconFiles "${PROJECT_SOURCE_DIR}/data/icons/tom3-*.png")
foreach(icon IN LISTS tom3IconFiles)
  string(REGEX REPLACE ".*tom3-([0-9]+)\\.png$" "\\1" size "${icon}")
  install(FILES "${icon}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tom3.png)
endforeach()
install(FILES "${PROJECT_SOURCE_DIR}/data/icons/tom3.svg" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

configure_file("${PROJECT_SOURCE_DIR}/data/tom3.metainfo.xml.in" "${PROJECT_BINARY_DIR}/${TOM3_APP_ID}.metainfo.xml"
               @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/${TOM3_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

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

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -P "${CMAKE_CURRENT_LIST_DIR}/Uninstall.cmake"
  COMMENT "Removing the files of the last installation from this build"
  VERBATIM)
