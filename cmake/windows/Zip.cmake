# Run by the windows_zip target: strips the staged folder's executables and DLLs
# (a user has no use for their symbols) and zips STAGE/tom3 into ZIP.
file(GLOB_RECURSE binaries "${STAGE}/tom3/*.exe" "${STAGE}/tom3/*.dll")
foreach(binary IN LISTS binaries)
  execute_process(COMMAND "${STRIP}" --strip-unneeded "${binary}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(REMOVE "${ZIP}")
# Names in order and a fixed time stamp, so that the same build gives the same archive.
file(GLOB_RECURSE entries RELATIVE "${STAGE}" "${STAGE}/tom3/*")
list(SORT entries)
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ZIP}" --format=zip "--mtime=2000-01-01 00:00:00 UTC"
                        -- ${entries}
                WORKING_DIRECTORY "${STAGE}" COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE files "${STAGE}/tom3/*")
set(unpacked 0)
foreach(f IN LISTS files)
  file(SIZE "${f}" size)
  math(EXPR unpacked "${unpacked} + ${size}")
endforeach()
file(SIZE "${ZIP}" zipped)
math(EXPR zippedMb "${zipped} / 1048576")
math(EXPR unpackedMb "${unpacked} / 1048576")
message(STATUS "${ZIP}: ${zippedMb} MB, ${unpackedMb} MB unpacked")
