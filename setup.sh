#!/bin/sh
# Installs what the reader needs on Debian 12, builds it, and either starts it on
# the sample volume or runs every test.
#
#   ./setup.sh run [FOLDER]   build, write the sample volume once, start the reader
#                             in build/volume (or in FOLDER, which holds CHAPTERS/)
#   ./setup.sh test           build with sanitizers and run every test
set -eu

here=$(cd "$(dirname "$0")" && pwd)
mode="${1:-run}"

run_packages="cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins libgl-dev libxcb1-dev fonts-wine fonts-dejavu-core python3
fortunes fortunes-ru fortunes-cs"
run_packages="$run_packages fonts-liberation2 fonts-crosextra-carlito fonts-crosextra-caladea"
test_packages="$run_packages xvfb openbox xdotool x11-utils xclip imagemagick desktop-file-utils
binutils-mingw-w64-x86-64 clang libclang-rt-14-dev time unrtf"
test_packages="$test_packages libreoffice-writer-nogui fonts-liberation2 poppler-utils"

install_packages() {
  missing=""
  for p in $1; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing:$missing"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

jobs=$(nproc 2>/dev/null || echo 2)

case "$mode" in
  run)
    install_packages "$run_packages"
    cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOM3_TESTS=OFF -DTOM3_BENCH=OFF
    cmake --build "$here/build" -j "$jobs"
    folder="${2:-$here/build/volume}"
    cd "$folder"
    exec "$here/build/src/app/tom3"
    ;;
  test)
    install_packages "$test_packages"
    cmake -S "$here" -B "$here/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOM3_WERROR=ON \
      -DTOM3_SANITIZE=ON
    cmake --build "$here/build-test" -j "$jobs"
    status=0
    bash "$here/tests/fuzz/run-fuzz.sh" "$here/build-fuzz" || status=1
    "$here/bench/run" --smoke "$here/build-test" || status=1
    # The test runner's summary comes last, where readers of the log look for it.
    (cd "$here/build-test" && ctest --output-on-failure -j "$jobs" --timeout 900) || status=1
    exit $status
    ;;
  *)
    echo "usage: $0 run [FOLDER] | test" >&2
    exit 2
    ;;
esac
