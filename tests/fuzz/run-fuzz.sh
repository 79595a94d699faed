#!/usr/bin/env bash
# Builds the libFuzzer target of the RTF reader (the reader, the document and
# Qt Core only) in its own folder, seeds it from tests/fixtures/rtf and runs it
# for about a minute. Exits non-zero on any finding; the input that caused it
# is left in BUILD_DIR/artifacts.
#
#   bash tests/fuzz/run-fuzz.sh [BUILD_DIR]     (default /tmp/b-fuzz)
#   FUZZ_SECONDS=600 bash tests/fuzz/run-fuzz.sh   for a longer run
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${1:-/tmp/b-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
mkdir -p "$out/corpus" "$out/artifacts"

cxx="${FUZZ_CXX:-clang++}"
if ! command -v "$cxx" >/dev/null; then
  echo "run-fuzz: $cxx not found (install clang)" >&2
  exit 1
fi

# Qt Core's flags: from pkg-config where it is installed, else Debian's layout.
if command -v pkg-config >/dev/null && pkg-config --exists Qt6Core; then
  qt_cflags="$(pkg-config --cflags Qt6Core)"
  qt_libs="$(pkg-config --libs Qt6Core)"
else
  qt_include="/usr/include/$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)/qt6"
  qt_cflags="-I$qt_include -I$qt_include/QtCore -DQT_CORE_LIB"
  qt_libs="-lQt6Core"
fi

sources=(
  "$here/FuzzRtfReader.cpp"
  "$root/src/document/TRichDocument.cpp"
  $(ls "$root"/src/rtf/*.cpp | grep -v "Win\.cpp$")
)
# TOM3_SMALL_LIMITS: a text limit and a group depth that small inputs reach.
# shellcheck disable=SC2086
"$cxx" -std=c++20 -O1 -g -fPIC -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -DTOM3_SMALL_LIMITS \
  -I"$root/src" $qt_cflags \
  "${sources[@]}" -o "$out/fuzz_rtf_reader" $qt_libs

# Qt's singletons outlive main; the reader itself is checked for leaks by the
# per-input leak check that libFuzzer runs while fuzzing.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# A short pass over the seeds alone first, so a broken seed is told apart from
# a finding of the fuzzing itself.
"$out/fuzz_rtf_reader" -runs=0 -rss_limit_mb=2048 -timeout=10 "$root/tests/fixtures/rtf" >"$out/seeds.log" 2>&1 || {
  cat "$out/seeds.log" >&2
  echo "run-fuzz: a seed from tests/fixtures/rtf fails" >&2
  exit 1
}

"$out/fuzz_rtf_reader" \
  -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=65536 \
  -dict="$here/rtf.dict" -artifact_prefix="$out/artifacts/" -print_final_stats=1 \
  "$out/corpus" "$root/tests/fixtures/rtf" >"$out/fuzz.log" 2>&1 || {
  tail -n 60 "$out/fuzz.log" >&2
  echo "run-fuzz: finding; inputs in $out/artifacts" >&2
  exit 1
}
tail -n 12 "$out/fuzz.log"
echo "run-fuzz: no findings in ${seconds} s"
