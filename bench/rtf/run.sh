#!/usr/bin/env bash
# Reading throughput and memory of the RTF reader on Word-style chapters of
# 1,000, 20,000 and 200,000 rows written by the sample-volume writer, with
# unrtf and pandoc timed on the same files in the same run.
#
#   bash bench/rtf/run.sh [BUILD_DIR] [ROWS...]    (default /tmp/b-bench-rtf, 1000 20000 200000)
#
# BUILD_DIR is configured as a Release build if it has no rtf_throughput yet.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-/tmp/b-bench-rtf}"
shift || true
rows=("$@")
[ ${#rows[@]} -gt 0 ] || rows=(1000 20000 200000)

if [ ! -x "$build/bench/rtf/rtf_throughput" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOM3_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target rtf_throughput >/dev/null

samples="$build/rtf-samples"
mkdir -p "$samples"
for n in "${rows[@]}"; do
  file="$samples/chapter-$n.rtf"
  [ -s "$file" ] || python3 "$root/tools/volume/makevolume.py" --quiet --chapter XXV --rows "$n" --out "$file"
  echo "== $n rows"
  # One core, as the goal is stated.
  taskset -c 0 "$build/bench/rtf/rtf_throughput" "$file" --repeat 5 --tool-timeout "${TOOL_TIMEOUT:-600}"
done
