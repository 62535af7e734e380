#!/usr/bin/env bash
# Runs a program of the Windows build under Wine, in a Wine prefix of the
# build's own that the first run sets up: Chinese locale, and a CJK font in
# place of the fonts system dialogs ask for, so they draw Chinese. Its
# windows are not handed to a window manager: the tests' virtual display has
# none, and Wine would wait for one at every window it hides.
# BRISKLET_WINE_MANAGED=Y hands them to the window manager instead, for a
# desktop that has one (a prefix is set up so on its first run).
# Usage: tools/windows/wine_run.sh WINE_FOLDER PROGRAM [ARGUMENTS...]
# (CTest's emulator: the build passes its own WINE_FOLDER.)
set -euo pipefail
folder=$1
shift
managed=${BRISKLET_WINE_MANAGED:-N}
export WINEPREFIX=$folder/prefix WINEARCH=win64 WINEDEBUG=-all
# No browser engine or .NET runtime: the tests need neither, and Wine would
# otherwise offer to download them. The web view's test lets the engine load
# through BRISKLET_WINE_DLL_OVERRIDES. Nor Wine's hand-over to this machine's
# browser: the pages and downloads the tests hand the player's browser must
# not open on the desktop that runs them.
export WINEDLLOVERRIDES=${BRISKLET_WINE_DLL_OVERRIDES-mscoree,mshtml=;winebrowser.exe=d}
locale=(env LOCPATH="$folder/locale" LC_ALL=zh_CN.UTF-8 LANG=zh_CN.UTF-8)
wine=wine
[ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64

set_up() {
  # The machine need not have the Chinese locale: the prefix has its own.
  mkdir -p "$folder/locale"
  localedef -i zh_CN -f UTF-8 "$folder/locale/zh_CN.UTF-8" 2>/dev/null || [ -d "$folder/locale/zh_CN.UTF-8" ]
  "${locale[@]}" "$wine" wineboot --init >/dev/null 2>&1
  local fonts=$folder/fonts.reg font="WenQuanYi Micro Hei"
  printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n"MS Shell Dlg"="%s"\r\n"MS Shell Dlg 2"="%s"\r\n"Tahoma"="%s"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="%s"\r\n' \
    "$font" "$font" "$font" "$managed" >"$fonts"
  "${locale[@]}" "$wine" regedit /S "$(winepath_of "$fonts")" >/dev/null 2>&1
  wineserver -w
  touch "$ready"
}

# Wine sees the machine's / as drive Z:.
winepath_of() {
  echo "Z:${1//\//\\}"
}

ready=$WINEPREFIX/.ready-unmanaged
[ "$managed" != Y ] || ready=$WINEPREFIX/.ready-managed
if [ ! -f "$ready" ]; then
  mkdir -p "$folder"
  (
    flock 9
    [ -f "$ready" ] || set_up
  ) 9>"$folder/.setting-up"
fi
exec "${locale[@]}" "$wine" "$@"
