#!/bin/sh
# Builds the part of Qt's base module that the reader needs on Windows, once per
# Qt version, into a per-user cache, and prints the folder it installed into.
#
#   cmake/windows/build-qt.sh JOBS
#
# The source is Debian's own source package of the host's Qt version, so that the
# host's moc, rcc and uic match it. apt gets it through a private configuration in
# the cache; the machine's own apt sources are left as they are.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
jobs="${1:-2}"

# Raise when the options below change, so that caches built with the old ones are rebuilt.
recipe=1

qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
upstream_version=$(dpkg-query -W -f='${source:Upstream-Version}' qt6-base-dev)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tom3"
key="qt-$qt_version-r$recipe-win64"
prefix="$cache/$key"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
# Two set-ups started at once build it once: the second waits, then finds it done.
exec 9>"$cache/qt.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

say() { echo "Qt for Windows: $*" >&2; }

work="$cache/$key-work"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/archives/partial" "$work/apt/sources.list.d" \
  "$work/apt/preferences.d" "$work/src"

. /etc/os-release
mirror="${TOM3_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
security="${TOM3_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$work/apt/sources.list" <<EOF
deb-src [signed-by=$keyring] $mirror $VERSION_CODENAME main
deb-src [signed-by=$keyring] $mirror $VERSION_CODENAME-updates main
deb-src [signed-by=$keyring] $security $VERSION_CODENAME-security main
EOF
set -- -o "Dir::Etc::SourceList=$work/apt/sources.list" \
  -o "Dir::Etc::SourceParts=$work/apt/sources.list.d" \
  -o "Dir::Etc::Preferences=$work/apt/preferences" \
  -o "Dir::Etc::PreferencesParts=$work/apt/preferences.d" \
  -o "Dir::State::Lists=$work/apt/lists" \
  -o "Dir::Cache=$work/apt" -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
# As root apt would hand the download to its own user, who may not write into the cache.
[ "$(id -u)" -ne 0 ] || set -- "$@" -o "APT::Sandbox::User=root"

say "fetching the source of qt6-base $qt_version"
apt-get "$@" -qq update >&2
(cd "$work/src" && apt-get "$@" -qq source --download-only "qt6-base=$qt_version") >&2
(cd "$work/src" && dpkg-source --no-check -x ./*.dsc qtbase) >"$work/unpack.log" 2>&1 ||
  { cat "$work/unpack.log" >&2; exit 1; }

# Only Core, Gui, Widgets, the Windows platform plugin and the Windows styles; the
# libraries Qt bundles serve instead of system ones, which mingw does not have.
# Debian's source leaves out the tablet headers, so tablet events are off. The
# Windows platform plugin of this version needs OpenGL, so desktop OpenGL stays.
say "configuring"
cmake -S "$work/src/qtbase" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_dbus=OFF -DFEATURE_testlib=OFF \
  -DFEATURE_androiddeployqt=OFF -DFEATURE_windeployqt=OFF -DFEATURE_qmake=OFF \
  -DFEATURE_tabletevent=OFF -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF \
  -DFEATURE_opengl_desktop=ON -DFEATURE_opengl_dynamic=OFF \
  -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF -DFEATURE_harfbuzz=ON -DFEATURE_icu=OFF \
  -DFEATURE_jpeg=OFF -DFEATURE_zstd=OFF -DFEATURE_glib=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_system_png=OFF -DFEATURE_system_doubleconversion=OFF \
  -DFEATURE_sql_sqlite=OFF -DFEATURE_pkg_config=OFF \
  >"$work/configure.log" 2>&1 || { tail -40 "$work/configure.log" >&2; exit 1; }

# Ninja's own progress, thinned to a line for every tenth of the way.
say "building with $jobs jobs, once for this Qt version (the log is $work/build.log)"
status=0
NINJA_STATUS='[%f/%t] ' cmake --build "$work/build" -j "$jobs" 2>&1 | tee "$work/build.log" |
  awk -F'[][/]' '/^\[[0-9]+\/[0-9]+\]/ { done = $2; total = $3
    step = int(done * 10 / total); if (step > shown) { shown = step
      printf "Qt for Windows: %d%% (%d of %d)\n", step * 10, done, total > "/dev/stderr" } }' ||
  status=1
if [ $status -ne 0 ] || ! grep -q '^\[\([0-9]*\)/\1\]' "$work/build.log"; then
  grep -B2 -A20 -m1 'FAILED\|error:' "$work/build.log" >&2 || tail -40 "$work/build.log" >&2
  exit 1
fi
cmake --install "$work/build" >"$work/install.log" 2>&1 || { tail -20 "$work/install.log" >&2; exit 1; }

echo "$upstream_version" >"$prefix/.complete"
rm -rf "$work"
# Builds of other versions or recipes are not used any more.
for old in "$cache"/qt-*-win64; do
  [ "$old" = "$prefix" ] || rm -rf "$old"
done
say "done, in $prefix"
echo "$prefix"
