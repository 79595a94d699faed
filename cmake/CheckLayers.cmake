cmake_minimum_required(VERSION 3.25)
# Fails the build when a library includes a header of a layer it may not use.
# Data flows file -> reader -> document -> view -> window (code pages serve the
# reader and the file's plain text); a layer includes only
# itself and the layers listed for it here. What the clipboard takes (export/) and
# what assistive technology hears (accessibility/) sit on the view, which knows
# neither. version/ is the header CMake generates
# from project(VERSION).
set(allowed_document "document")
set(allowed_content "content")
set(allowed_codepage "codepage")
set(allowed_metafile "metafile")
set(allowed_rtf "rtf;document;codepage")
set(allowed_file "file;rtf;document;codepage")
set(allowed_richtext "richtext;metafile;document")
set(allowed_export "export;richtext;document")
set(allowed_accessibility "accessibility;richtext;document")
set(allowed_controls "controls;export;accessibility;richtext;file;document;version")
set(allowed_form "form;controls;content;document")
set(allowed_app "app;form;controls")
set(layers document content codepage metafile rtf file richtext export accessibility controls form app)

set(failures "")
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/src/${layer}/*.h" "${SOURCE_DIR}/src/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]*)\".*" "\\1" header "${line}")
      if(header MATCHES "^([a-z]+)/")
        set(target "${CMAKE_MATCH_1}")
        if(NOT target IN_LIST allowed_${layer})
          string(APPEND failures "\n  ${source}: ${layer}/ may not include ${header}")
        endif()
      elseif(NOT header MATCHES "\\.moc$")
        string(APPEND failures "\n  ${source}: include \"${header}\" does not name its layer")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Layering broken:${failures}")
endif()
