#!/usr/bin/env bash
# The download for Windows players, from the Windows build: a portable zip
# (Brisklet.exe, the DLLs it loads and the download centre's two pictures)
# and an installer made with NSIS (for the player alone, a Start-menu entry,
# an uninstaller). Then the installer is run through under Wine in a fresh
# prefix: what it installs must be what the zip holds, and the uninstaller
# must take it all away again but what the player made in the folder.
#   tools/windows/package.sh   (writes build-windows/package/)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$root/build-windows

missing=()
for p in nsis zip unzip; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
[ -f "$build/bin/Brisklet.exe" ] || bash tools/windows/build.sh

version=$(sed -n 's/^inline constexpr double built_in_version = \([0-9.]*\);$/\1/p' updates/self_update.h)
[ -n "$version" ] || { echo "package: no version in updates/self_update.h" >&2; exit 1; }
pictures=$(sed -n 's/^BRISKLET_PICTURES_DIR:PATH=//p' "$build/CMakeCache.txt")
out=$build/package
rm -rf "$out"
stage=$out/Brisklet
mkdir -p "$stage"
cp "$build/bin/Brisklet.exe" "$stage/"
while read -r dll; do cp "$build/bin/$dll" "$stage/"; done <"$build/bin/runtime-dlls.txt"
cp "$pictures/1.png" "$pictures/2.png" "$stage/"
x86_64-w64-mingw32-strip "$stage"/*.exe "$stage"/*.dll

# Every DLL the programs import is in the package or one of Windows' own.
prefix=$out/wine
wine_run() { bash tools/windows/wine_run.sh "$prefix" "$@"; }
wine_run cmd /c exit 0 >/dev/null 2>&1  # makes the fresh prefix
system32=$prefix/prefix/drive_c/windows/system32
for dll in $(x86_64-w64-mingw32-objdump -p "$stage"/*.exe "$stage"/*.dll | sed -n 's/^\tDLL Name: //p' | sort -fu); do
  [ -n "$(find "$stage" "$system32" -maxdepth 1 -iname "$dll" | head -1)" ] ||
    { echo "package: $dll is imported but neither packaged nor Windows' own" >&2; exit 1; }
done

zip_file=$out/Brisklet-$version-windows-x64.zip
(cd "$out" && zip -q -X -9 -r "$zip_file" Brisklet)
(cd "$stage" && find . -type f -printf '%P\n' | sort) >"$out/files.txt"
sed 's|.*|  File "'"$stage"'/&"|' "$out/files.txt" >"$out/files.nsh"
sed 's|.*|  Delete "$INSTDIR\\&"|' "$out/files.txt" >"$out/removals.nsh"
setup=$out/Brisklet-$version-setup.exe
makensis -V2 -DVERSION="$version" -DFILES="$out/files.nsh" -DREMOVALS="$out/removals.nsh" \
  -DOUTFILE="$setup" packaging/brisklet.nsi

# --- The installer run through under Wine ------------------------------------
fail() { echo "package: the installer under Wine: $*" >&2; exit 1; }
wine_run "$(echo "Z:$setup" | tr / '\\')" /S
wineserver_wait() { WINEPREFIX=$prefix/prefix wineserver -w; }
wineserver_wait
installed=$(find "$prefix/prefix/drive_c/users" -maxdepth 6 -type d -path '*/AppData/Local/Programs/Brisklet' | head -1)
[ -n "$installed" ] || fail "nothing in the player's programs folder"
(cd "$installed" && find . -type f -printf '%P\n' | sort) >"$out/installed.txt"
printf 'uninstall.exe\n' | sort - "$out/files.txt" | diff - "$out/installed.txt" >&2 ||
  fail "it installed other files than the zip holds"
for file in $(cat "$out/files.txt"); do cmp -s "$stage/$file" "$installed/$file" || fail "$file differs"; done
menu_entry=$(find "$prefix/prefix/drive_c/users" -name Brisklet.lnk -path '*Start Menu/Programs*' | head -1)
[ -n "$menu_entry" ] || fail "no Start-menu entry"

echo "[BriskletNEW]" >"$installed/brisklet.cfg"  # the player's own, as the first start writes it
mkdir -p "$installed/.minecraft/versions"
wine_run "$(echo "Z:$installed/uninstall.exe" | tr / '\\')" /S
wineserver_wait
[ "$(cd "$installed" && find . -mindepth 1 -printf '%P\n' | sort | tr '\n' ' ')" = ".minecraft .minecraft/versions brisklet.cfg " ] ||
  fail "the uninstaller left or took other files: $(cd "$installed" && find . -mindepth 1 | tr '\n' ' ')"
[ ! -e "$menu_entry" ] || fail "the Start-menu entry stayed"
rm -rf "$prefix"
echo "package: $zip_file"
echo "package: $setup"
