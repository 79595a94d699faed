#!/usr/bin/env bash
# Builds the libFuzzer targets (CMake's fuzz preset: clang, everything they reach
# instrumented) and runs each over its seeds, then fuzzes it for a minute. Exits
# non-zero on any finding; the input that caused it is left in
# BUILD_DIR/fuzz/NAME/artifacts.
#
#   bash tests/fuzz/run-fuzz.sh [BUILD_DIR]       (default build-fuzz)
#   FUZZ_SECONDS=600 bash tests/fuzz/run-fuzz.sh   for a longer run
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="${1:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

if ! command -v clang++ >/dev/null; then
  echo "run-fuzz: clang++ not found (install clang)" >&2
  exit 1
fi
cd "$root"
cmake --preset fuzz -B "$out" -DTOM3_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build "$out" --target fuzzers -j "$jobs"
# The fuzzers run side by side; each one's seeds come before its fuzzing.
ctest --test-dir "$out" --output-on-failure -j "$jobs"
