#!/bin/sh
# Installs the build into a temporary prefix and checks what a desktop sees: a
# valid desktop entry whose Exec is the installed reader and whose Path holds the
# sample volume's CHAPTERS, the theme's icons at each size and as SVG, and valid
# AppStream metadata for it; then uninstalls and checks that nothing is left.
set -eu
build=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
for tool in desktop-file-validate appstreamcli; do
  command -v $tool >/dev/null 2>&1 || { echo "$tool not installed"; exit 77; }
done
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

# Every drawn size in its own folder of the theme, as large as the folder says.
for icon in "$source_dir"/data/icons/tom3-*.png; do
  size=$(basename "$icon" .png | sed 's/^tom3-//')
  installed="$prefix/share/icons/hicolor/${size}x${size}/apps/tom3.png"
  python3 - "$installed" "$size" <<'PY'
import struct, sys
with open(sys.argv[1], "rb") as f:
    head = f.read(26)
width, height, depth, kind = struct.unpack(">IIBB", head[16:26])
size = int(sys.argv[2])
if head[:8] != b"\x89PNG\r\n\x1a\n" or (width, height) != (size, size) or (depth, kind) != (8, 6):
    sys.exit(f"{sys.argv[1]}: not a {size} x {size} RGBA picture")
PY
done
test -d "$prefix/share/icons/hicolor/16x16/apps" && test -d "$prefix/share/icons/hicolor/256x256/apps"
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/tom3.svg"

# The metadata names the installed entry and passes the validator without remarks.
metainfo=$(ls "$prefix"/share/metainfo/*.metainfo.xml)
grep -q '<launchable type="desktop-id">tom3.desktop</launchable>' "$metainfo"
remarks=$(appstreamcli validate --no-net --pedantic "$metainfo") || { echo "$remarks"; exit 1; }
if echo "$remarks" | grep -q '^[EWIP]:'; then
  echo "$remarks"
  exit 1
fi

# Uninstalling leaves no file and none of the reader's folders.
cmake --build "$build" --target uninstall >/dev/null
left=$(find "$prefix" -type f)
[ -z "$left" ] || { echo "left after uninstall: $left"; exit 1; }
[ ! -e "$prefix/share/tom3" ] || { echo "left after uninstall: $prefix/share/tom3"; exit 1; }
echo "installed, valid and uninstalled: $entry"
