# The Windows folder: tom3.exe with every DLL it loads (Qt's and the compiler's
# runtime), the platform and style plugins, Qt's Russian texts, and the sample volume's CHAPTERS, all
# beside each other, as a program is unzipped and started on Windows. Qt finds
# its plugins in the folders of those names beside the executable.

# The zip step stages the folder on every build; the list of its files says nothing new.
set(CMAKE_INSTALL_MESSAGE NEVER)
install(TARGETS tom3 RUNTIME DESTINATION .)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::Core Qt6::Gui Qt6::Widgets RUNTIME DESTINATION .)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsIntegrationPlugin LIBRARY DESTINATION platforms)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsVistaStylePlugin LIBRARY DESTINATION styles)
# Qt's own texts (edit menus, dialog buttons) in Russian: the host's translation
# file, the same on every platform, beside the executable as the program looks for it.
set(tom3QtRussian "/usr/share/qt6/translations/qtbase_ru.qm")
if(NOT EXISTS "${tom3QtRussian}")
  message(FATAL_ERROR "${tom3QtRussian} is missing: install qt6-translations-l10n")
endif()
install(FILES "${tom3QtRussian}" DESTINATION translations)

# The C++ runtime of mingw-w64, where its compiler keeps it.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE path
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The compiler does not know where ${dll} is")
  endif()
  install(FILES "${path}" DESTINATION .)
endforeach()

if(DEFINED TOM3_VOLUME_DIR)
  install(DIRECTORY "${TOM3_VOLUME_DIR}/CHAPTERS" DESTINATION . FILES_MATCHING PATTERN "*.rtf")
endif()

# build-windows/tom3-VERSION-win64.zip with the one folder tom3/, stripped.
set(TOM3_WINDOWS_STAGE "${PROJECT_BINARY_DIR}/stage")
set(TOM3_WINDOWS_ZIP "${PROJECT_BINARY_DIR}/tom3-${PROJECT_VERSION}-win64.zip")
add_custom_target(windows_zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${TOM3_WINDOWS_STAGE}"
  COMMAND ${CMAKE_COMMAND} --install "${PROJECT_BINARY_DIR}" --prefix "${TOM3_WINDOWS_STAGE}/tom3"
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${TOM3_WINDOWS_STAGE} -DSTRIP=${CMAKE_STRIP} -DZIP=${TOM3_WINDOWS_ZIP}
          -P "${CMAKE_CURRENT_LIST_DIR}/Zip.cmake"
  DEPENDS tom3 sample_volume
  COMMENT "Writing ${TOM3_WINDOWS_ZIP}"
  VERBATIM)
