#!/bin/sh
# Compiles the Windows resource script with the cross resource compiler and reads
# the version block back from the binary resource.
set -eu
rc="$1"
windres="${2:-x86_64-w64-mingw32-windres}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$(dirname "$rc")"
"$windres" --preprocessor=cpp "$(basename "$rc")" -O res -o "$out/tom3.res"
"$windres" -i "$out/tom3.res" -O rc > "$out/back.rc"
fail=0
for want in 'FILEVERSION 1, 0, 0, 0' 'PRODUCTVERSION 1, 0, 0, 0' 'BLOCK "041904E3"' \
            'VALUE "FileVersion", "1.0.0.0"' 'VALUE "ProductVersion", "1.0.0.0"' \
            'VALUE "Translation", 0x419, 1251' 'RT_GROUP_ICON'; do
  if ! grep -qF "$want" "$out/back.rc"; then
    echo "missing: $want"
    fail=1
  fi
done
grep -q '"\\020\\020\\020\\000", 1, 4' "$out/back.rc" || { echo "icon is not one 16 x 16, 16-colour image"; fail=1; }
[ $fail -eq 0 ] || cat "$out/back.rc"
exit $fail
