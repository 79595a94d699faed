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

# The fuzz build instruments everything it compiles for coverage and with the
# sanitizers, so that findings inside the libraries are seen and steer the fuzzer.
set(TOM3_FUZZ_SECONDS 60 CACHE STRING "How long each fuzzer runs as a test")
if(TOM3_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TOM3_FUZZ needs clang (libFuzzer): configure with the fuzz preset")
  endif()
  target_compile_options(tom3_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=all)
  target_link_options(tom3_options INTERFACE -fsanitize=address,undefined)
  # A text limit and a group depth that small inputs reach.
  target_compile_definitions(tom3_options INTERFACE TOM3_SMALL_LIMITS)
endif()

# tom3_add_fuzzer(NAME SOURCES a.cpp LIBS lib1 SEEDS folder [DICT file])
# A libFuzzer executable and two tests: its seeds alone (a broken seed is told
# apart from a finding), then TOM3_FUZZ_SECONDS of fuzzing. Findings are left in
# the build folder's fuzz/NAME/artifacts.
function(tom3_add_fuzzer name)
  cmake_parse_arguments(ARG "" "SEEDS;DICT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tom3_options ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  if(NOT TARGET fuzzers)
    add_custom_target(fuzzers)
  endif()
  add_dependencies(fuzzers ${name})
  set(work "${PROJECT_BINARY_DIR}/fuzz/${name}")
  file(MAKE_DIRECTORY "${work}/corpus" "${work}/artifacts")
  set(dict "")
  if(ARG_DICT)
    set(dict "-dict=${ARG_DICT}")
  endif()
  # Qt's singletons outlive main; leaks of the code under test are still caught
  # by libFuzzer's check after each input.
  set(env "ASAN_OPTIONS=abort_on_error=1:detect_leaks=1" "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  add_test(NAME ${name}_seeds COMMAND ${name} -runs=0 -rss_limit_mb=2048 -timeout=10 ${ARG_SEEDS})
  add_test(NAME ${name} COMMAND ${name} -max_total_time=${TOM3_FUZZ_SECONDS} -rss_limit_mb=2048 -timeout=10
           -max_len=65536 ${dict} -artifact_prefix=${work}/artifacts/ -print_final_stats=1 ${work}/corpus
           ${ARG_SEEDS})
  math(EXPR timeout "${TOM3_FUZZ_SECONDS} + 300")
  set_tests_properties(${name}_seeds PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300 FIXTURES_SETUP ${name}_seeds)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${timeout} FIXTURES_REQUIRED ${name}_seeds)
endfunction()
