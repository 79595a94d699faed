#!/bin/sh
# Installs what the reader needs on Debian 12, builds it, and either starts it on
# the sample volume, runs every test, or makes the Windows program.
#
#   ./setup.sh run [FOLDER]   build, write the sample volume once, start the reader
#                             in build/volume (or in FOLDER, which holds CHAPTERS/)
#   ./setup.sh test           build with sanitizers and run every test, the Windows
#                             program under Wine included (TOM3_WINDOWS=0 leaves it out)
#   ./setup.sh windows        cross-build the reader for 64-bit Windows and write
#                             build-windows/tom3-VERSION-win64.zip
#
# JOBS=N sets how many compile jobs run at once (default: every core).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
mode="${1:-run}"

run_packages="cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins libgl-dev libxcb1-dev fonts-wine fonts-dejavu-core python3
fortunes fortunes-ru fortunes-cs"
run_packages="$run_packages fonts-liberation2 fonts-crosextra-carlito fonts-crosextra-caladea"
# Qt's own texts (edit menus, dialog buttons) in Russian.
run_packages="$run_packages qt6-translations-l10n"
# Qt's base module is built for Windows from Debian's source package of the host's
# version, so the host's moc, rcc and uic serve both.
windows_packages="$run_packages qt6-base-dev-tools dpkg-dev xz-utils g++-mingw-w64-x86-64-posix
gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev wine wine64"
test_packages="$windows_packages xvfb openbox xdotool x11-utils xclip imagemagick desktop-file-utils
clang libclang-rt-14-dev time unrtf"
test_packages="$test_packages libreoffice-writer-nogui fonts-liberation2 poppler-utils"
# The AppStream validator and an SVG renderer, for the installed desktop files and icons.
test_packages="$test_packages appstream librsvg2-bin"
# A screen reader's side (a session bus, the accessibility bus, pyatspi), and strace
# for what the reader starts; dbus-x11 is where D-Bus would launch a bus unasked.
test_packages="$test_packages at-spi2-core dbus-x11 python3-pyatspi strace"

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

jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Qt for Windows once into the per-user cache (the first time takes long and says
# how far it is), then the reader, rtf2text.exe and the zip into build-windows/.
build_windows() {
  qt=$("$here/cmake/windows/build-qt.sh" "$jobs")
  toolchain="$qt/lib/cmake/Qt6/qt.toolchain.cmake"
  # A Qt of another version needs a fresh configuration.
  if [ -f "$here/build-windows/CMakeCache.txt" ] &&
    ! grep -qxF "CMAKE_TOOLCHAIN_FILE:FILEPATH=$toolchain" "$here/build-windows/CMakeCache.txt"; then
    rm -rf "$here/build-windows"
  fi
  (cd "$here" && TOM3_QT_WINDOWS="$qt" cmake --preset windows >/dev/null)
  (cd "$here" && cmake --build --preset windows -j "$jobs")
}

case "$mode" in
  run)
    install_packages "$run_packages"
    (cd "$here" && cmake --preset release)
    (cd "$here" && cmake --build --preset release -j "$jobs")
    folder="${2:-$here/build/volume}"
    cd "$folder"
    exec "$here/build/src/app/tom3"
    ;;
  windows)
    install_packages "$windows_packages"
    build_windows
    for zip in "$here"/build-windows/tom3-*-win64.zip; do
      printf 'Windows program: %s (unzip it and start tom3\\tom3.exe)\n' "$zip"
    done
    ;;
  test)
    install_packages "$test_packages"
    windows=""
    if [ "${TOM3_WINDOWS:-1}" != 0 ]; then
      build_windows
      windows="$here/build-windows"
    fi
    (cd "$here" && cmake --preset test -DTOM3_WINDOWS_BUILD="$windows" >/dev/null)
    (cd "$here" && cmake --build --preset test -j "$jobs")
    status=0
    bash "$here/tests/fuzz/run-fuzz.sh" "$here/build-fuzz" || status=1
    "$here/bench/run" --smoke "$here/build-test" || status=1
    # The test runner's summary comes last, where readers of the log look for it.
    (cd "$here" && ctest --preset test -j "$jobs") || status=1
    exit $status
    ;;
  *)
    echo "usage: $0 run [FOLDER] | test | windows" >&2
    exit 2
    ;;
esac
