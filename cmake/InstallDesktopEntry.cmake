# Run at install time (from install(CODE)): writes the desktop entry with the
# prefix that this installation really uses. Expects template, bindir, datadir.

function(tom3_desktop_quote out value)
  # Exec and TryExec take a quoted argument when the path has reserved characters.
  string(REPLACE "%" "%%" value "${value}")
  if(value MATCHES "[^A-Za-z0-9_./+%-]")
    string(REPLACE "\\" "\\\\\\\\" value "${value}")
    string(REPLACE "\"" "\\\\\"" value "${value}")
    string(REPLACE "`" "\\\\`" value "${value}")
    string(REPLACE "$" "\\\\$" value "${value}")
    set(value "\"${value}\"")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

if(IS_ABSOLUTE "${bindir}")
  set(exec "${bindir}/tom3")
else()
  set(exec "${CMAKE_INSTALL_PREFIX}/${bindir}/tom3")
endif()
if(IS_ABSOLUTE "${datadir}")
  set(volume "${datadir}/tom3/volume")
else()
  set(volume "${CMAKE_INSTALL_PREFIX}/${datadir}/tom3/volume")
endif()
# Values of a desktop entry escape a backslash and may not hold a line break.
string(REPLACE "\\" "\\\\" TOM3_VOLUME "${volume}")
string(REPLACE "\\" "\\\\" TOM3_TRYEXEC "${exec}")
tom3_desktop_quote(TOM3_EXEC "${exec}")

set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${datadir}/applications/tom3.desktop")
if(IS_ABSOLUTE "${datadir}")
  set(target "$ENV{DESTDIR}${datadir}/applications/tom3.desktop")
endif()
message(STATUS "Installing: ${target}")
configure_file("${template}" "${target}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
