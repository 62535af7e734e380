#!/usr/bin/env bash
# The Windows launcher as a player uses it: Brisklet.exe, built with every
# address pointing at the development server, started under Wine on a
# virtual screen with openbox from a run folder whose path holds Chinese and
# a space. First start, the main window, the settings window, the update
# window with the server's catalogue, and a launch of the recording java.exe.
# The same is done with the Linux launcher, and the two launches' records
# must agree but for what each system writes its own way. Screenshots of each
# step go to build-windows-smoke/screenshots/. Fails at the first step that
# fails, keeping its logs.
#   tools/windows/smoke.sh   (installs what is missing first)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
out="$root/build-windows-smoke"
linux="$out/linux" windows="$out/windows" shots="$out/screenshots"
port=${WINE_SMOKE_PORT:-18460}
base="http://127.0.0.1:$port"
work=$(mktemp -d)
wine_folder="$work/wine"
pids=()
failed=0
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  WINEPREFIX="$wine_folder/prefix" wineserver -k 2>/dev/null || true
  if [ "$failed" = 0 ]; then rm -rf "$work"; else echo "wine smoke: logs and run folders are kept in $work" >&2; fi
}
trap cleanup EXIT

smoke="wine smoke"
source tools/smoke_steps.sh
source tools/player.sh

begin "the Linux launcher, the development server and the demo data"
bash tools/setup.sh >"$work/setup.log" 2>&1 || fail "tools/setup.sh failed (log: $work/setup.log)"
key=$(bash tools/demo/demo_update.sh key "$linux")
addresses=(-DBRISKLET_DEV_BASE="$base" -DBRISKLET_UPDATE_PUBLIC_KEY="$key")
{ cmake -S . -B "$linux" -G Ninja "${addresses[@]}" &&
  cmake --build "$linux" -j"${BRISKLET_JOBS:-4}" --target brisklet brisklet_webview brisklet_dev_server demo_game \
    demo_refresh_data test_game; } >"$work/linux-build.log" 2>&1 || fail "the Linux build failed (log: $work/linux-build.log)"

begin "the Windows launcher pointing at the development server"
BRISKLET_WINDOWS_BUILD="$windows" BRISKLET_WINDOWS_TARGETS="brisklet recording_java" \
  bash tools/windows/build.sh "${addresses[@]}" >"$work/windows-build.log" 2>&1 ||
  fail "the Windows build failed (log: $work/windows-build.log)"
rm -rf "$shots"
mkdir -p "$shots"

begin "the development server serves the demo tree"
bash tools/demo/serve_tree.sh "$linux" "$work/served" "$port" "$work/demo-pack.mrpack" >"$work/served.log" 2>&1 ||
  fail "the served tree could not be made (log: $work/served.log)"
"$linux/tools/dev_server/brisklet_dev_server" "$work/served" "$port" >"$work/dev-server.log" 2>&1 &
pids+=($!)
wait_for curl -sf "$base/update/briskletnew/gameupdate.ini" -o /dev/null || fail "the development server did not answer"

start_desktop
pids+=("$xvfb" "$window_manager")

# A run folder of its own for each system with one version: the demo's,
# whose library the server gives at the first launch, started in the class
# both recording games take (the test game on Linux, java.exe on Windows).
new_run() {  # new_run SYSTEM: sets $run
  run="$work/$1/运行 目录"
  local recorded="$run/.minecraft/versions/Demo-Recorded"
  mkdir -p "$recorded"
  python3 -c 'import json, sys; v = json.load(open(sys.argv[1])); v.update(id="Demo-Recorded", mainClass="net.minecraft.client.main.Main"); print(json.dumps(v))' \
    tools/demo/Demo.json >"$recorded/Demo-Recorded.json"
  cp "$linux/tests/test-game.jar" "$recorded/Demo-Recorded.jar"
}
settings_of() {  # settings_of KEY: brisklet.cfg's value, the file being GB18030
  iconv -f GB18030 -t UTF-8 "$run/brisklet.cfg" | tr -d '\r' | sed -n "s/^$1=//p"
}
close_window() {  # close_window TITLE
  xdotool windowactivate --sync "$(window_named "$1")" 2>/dev/null || true
  xdotool key alt+F4
  wait_for bash -c "! xdotool search --onlyvisible --name '^$1\$'" || fail "the window \"$1\" did not close"
}

# play SYSTEM JAVA_HOME COMMAND...: the first start to the launch, on the
# launcher that COMMAND starts in $run; the launch's record is left in $record.
player='Steve "the" Tester'
play() {
  local system=$1
  java_home_used=$2
  shift 2
  begin "$system: first start in an empty run folder: the first-run window"
  (cd "$run" && JAVA_HOME="$java_home_used" exec "$@" >"$work/$system/launcher.log" 2>&1) &
  pids+=($!)
  first_run_settings "$player" "$run/brisklet.cfg"
  [ "$(settings_of 游戏名字)" = "$player" ] || fail "the player name was not saved as typed"
  java=$(settings_of java路径)
  # The program's name is each system's own: java, java.exe or javaw.exe.
  [[ "$java" == "$java_home_used"?bin?java* ]] || fail "the first-run window did not take the Java of JAVA_HOME: \"$java\""

  begin "$system: the main window"
  wait_for has_window "资源检查" || fail "no sound-file question"
  press_in "资源检查" Escape  # "不更新"
  wait_for has_window "Brisklet" || fail "no main window"
  sleep 1
  shoot "$system-main-window"

  begin "$system: the settings window"
  click "Brisklet" 640 367
  wait_for has_window "游戏设置窗口" || fail "no settings window"
  sleep 1
  shoot "$system-settings-window"
  close_window "游戏设置窗口"

  begin "$system: the update window (the catalogue from the server, seen on its screenshot)"
  click "Brisklet" 640 327
  wait_for has_window "更新游戏" || fail "no update window"
  sleep 2
  shoot "$system-update-window"
  close_window "更新游戏"

  begin "$system: the first \"启动游戏\" fetches the version's library from the server"
  click "Brisklet" 505 347
  wait_for test -f "$run/.minecraft/libraries/brisklet/demo/demo-lib/1.0/demo-lib-1.0.jar" ||
    fail "the library did not come"
  wait_for bash -c "! xdotool search --onlyvisible --name '^更新资源\$'" || fail "the download window stayed"
  shoot "$system-library-fetched"

  begin "$system: the next \"启动游戏\" starts the Java of the settings"
  click "Brisklet" 505 347
  record="$run/game-output.txt"
  wait_for test -f "$record" || fail "the game did not start (no $record)"
  shoot "$system-launched"
}

new_run linux
cp "$linux/brisklet" "$linux/libbrisklet_webview.so" "$linux/resources/1.png" "$linux/resources/2.png" "$run/"
play linux "$(dirname "$(dirname "$(readlink -f "$(command -v java)")")")" ./brisklet
linux_run=$run linux_java_home=$java_home_used
linux_record="$out/linux.record"
sed -e "s|$linux_run|RUN|g" -e "s|$linux_java_home|JAVA_HOME|g" "$record" >"$linux_record"
kill "${pids[-1]}" 2>/dev/null || true

new_run windows
while read -r dll; do cp "$windows/bin/$dll" "$run/"; done <"$windows/bin/runtime-dlls.txt"
cp "$windows/bin/Brisklet.exe" "$windows/pictures/1.png" "$windows/pictures/2.png" "$run/"
cp -r "$windows/recording-jdk" "$work/recording jdk"
# Wine's own: Chinese locale, CJK fonts, and windows that openbox manages,
# so that they have titles to find; Wine sees / as drive Z:.
export BRISKLET_WINE_MANAGED=Y
windows_path() { echo "Z:${1//\//\\}"; }
begin "a Wine prefix of its own, its windows managed"
tools/windows/wine_run.sh "$wine_folder" cmd /c exit >"$work/wine-prefix.log" 2>&1 ||
  fail "the Wine prefix could not be set up (log: $work/wine-prefix.log)"
play windows "$(windows_path "$work/recording jdk")" "$root/tools/windows/wine_run.sh" "$wine_folder" "$run/Brisklet.exe"

begin "the launch on Windows is the launch on Linux, but for each system's own ways"
# What each system writes its own way: the run folder's and the Java's
# place (drive Z: and backslashes), and the class path's separator ";".
windows_record="$out/windows.record"
sed -e "s|$(windows_path "$run" | sed 's/\\/\\\\/g')|RUN|g" \
    -e "s|$(windows_path "$work/recording jdk" | sed 's/\\/\\\\/g')|JAVA_HOME|g" \
    -e '/^classpath=/s/;/:/g' -e 's|\\|/|g' "$record" >"$windows_record"
diff -u "$linux_record" "$windows_record" >"$work/records.diff" ||
  fail "the two launches differ: $(cat "$work/records.diff")"
echo "wine smoke: all $step steps passed; screenshots in $shots"
