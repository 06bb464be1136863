#!/usr/bin/env bash
# Installs the build into a fresh staging folder, as a package would, and
# checks what the desktop sees of it: a desktop entry that passes
# desktop-file-validate and names the installed command, the icon it names
# in every hicolor size, and the program folder with the game's own files.
#
#   install_test.sh <build folder>
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

command -v desktop-file-validate >/dev/null || { echo "FAIL: desktop-file-validate is missing (scripts/install-deps installs it)"; exit 1; }
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
root="$stage/usr"

desktop="$root/share/applications/parvex.desktop"
[ -f "$desktop" ] || { echo "FAIL: no desktop entry at $desktop"; exit 1; }
# Errors and warnings alike: the entry must be clean.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate refuses the entry"
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx 'Exec=/usr/bin/parvex %f' "$desktop" || fail "Exec does not name the installed command"

icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -n "$icon" ] || fail "the entry names no icon"
for size in 16 24 32 48 64 128 256; do
  png="$root/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  if [ ! -f "$png" ]; then fail "no ${size}x${size} icon"; continue; fi
  # A PNG's width and height stand big-endian at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$png is no PNG"
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$png is ${w}x${h}, not ${size}x${size}"
done

prog="$root/lib/parvex"
[ -x "$prog/parvex" ] || fail "no program in $prog"
[ "$(readlink -f "$root/bin/parvex")" = "$(readlink -f "$prog/parvex")" ] || fail "bin/parvex does not lead to the program"
for f in pic_parvex.dat download-servers.txt language/english.lng; do
  [ -f "$prog/$f" ] || fail "$f missing from the program folder"
done

[ $failed -eq 0 ] && echo "install: desktop entry, icons and program folder are in place"
exit $failed
