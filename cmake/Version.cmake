# The program's version for its code, generated from PROJECT_VERSION.
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in ${PROJECT_BINARY_DIR}/generated/version/Version.h @ONLY)
add_library(tom3_version INTERFACE)
target_include_directories(tom3_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
