#!/bin/sh
# Installs the build into a temporary prefix and checks what a desktop sees:
# a valid desktop entry whose Exec is the installed reader and whose Path
# holds the sample volume's CHAPTERS.
set -eu
build=$1
command -v desktop-file-validate >/dev/null 2>&1 || { echo "desktop-file-validate not installed"; exit 77; }
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
prefix="$prefix/with space"
cmake --install "$build" --prefix "$prefix" >/dev/null
entry="$prefix/share/applications/tom3.desktop"
desktop-file-validate "$entry"
grep -qx 'Name=Том 3' "$entry"
grep -qx 'Icon=tom3' "$entry"
grep -qx "Path=$prefix/share/tom3/volume" "$entry"
grep -qx "Exec=\"$prefix/bin/tom3\"" "$entry"
test -x "$prefix/bin/tom3"
test -f "$prefix/share/tom3/volume/CHAPTERS/da.rtf"
test -f "$prefix/share/tom3/volume/CHAPTERS/tableXXV.rtf"
if [ -f "$(dirname "$0")/../../data/tom3.png" ]; then
  test -f "$prefix/share/icons/hicolor/16x16/apps/tom3.png"
fi
echo "installed and valid: $entry"
