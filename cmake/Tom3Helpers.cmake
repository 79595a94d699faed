# Shared compile settings and the one way a test is registered.

add_library(tom3_options INTERFACE)
target_compile_options(tom3_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(TOM3_WERROR)
  target_compile_options(tom3_options INTERFACE -Werror)
endif()
if(TOM3_SANITIZE)
  target_compile_options(tom3_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tom3_options INTERFACE -fsanitize=address,undefined)
endif()

# Qt's own code is not built with sanitizers and allocates singletons it never frees.
set(TOM3_TEST_ENV "QT_QPA_PLATFORM=offscreen" "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1" "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

# tom3_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# A Qt Test executable registered with CTest on the offscreen platform.
function(tom3_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tom3_options Qt6::Test ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE TOM3_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${TOM3_TEST_ENV}" TIMEOUT 300)
endfunction()
