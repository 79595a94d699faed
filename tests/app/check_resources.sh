#!/bin/sh
# Reads the resources of a Windows resource script (compiled first with the cross
# resource compiler) or of a built executable back as a script, and checks the
# version block and the icon.
#
#   check_resources.sh VERSION FILE.rc|FILE.exe [WINDRES]
set -eu
version="$1"
input="$2"
windres="${3:-x86_64-w64-mingw32-windres}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
case "$input" in
  *.rc)
    (cd "$(dirname "$input")" && "$windres" --preprocessor=cpp "$(basename "$input")" -O res -o "$out/tom3.res")
    input="$out/tom3.res"
    ;;
esac
"$windres" -i "$input" -O rc > "$out/back.rc"
numbers=$(echo "$version" | sed 's/\./, /g')
fail=0
for want in "FILEVERSION $numbers" "PRODUCTVERSION $numbers" 'BLOCK "041904E3"' \
            "VALUE \"FileVersion\", \"$version\"" "VALUE \"ProductVersion\", \"$version\"" \
            'VALUE "Translation", 0x419, 1251' 'RT_GROUP_ICON'; do
  if ! grep -qF "$want" "$out/back.rc"; then
    echo "missing: $want"
    fail=1
  fi
done
grep -q '"\\020\\020\\020\\000", 1, 4' "$out/back.rc" || { echo "icon is not one 16 x 16, 16-colour image"; fail=1; }
[ $fail -eq 0 ] || cat "$out/back.rc"
exit $fail
