#!/usr/bin/env bash
# The update server for real: nginx on 127.0.0.1 serving a tree that build.sh
# makes from stand-ins, and a launcher built with its bases pointing there,
# driven through a first start under Xvfb with openbox as a player would
# (xdotool). Each step is checked from files and photographed into
# build-smoke/screenshots/. Then again with the update server stopped and the
# mirror answering, and with both stopped. Fails at the first step that fails.
#   tools/server/smoke.sh   (installs what is missing first; needs no root when nothing is)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
bash tools/setup.sh
build="$root/build-smoke"
port=${SMOKE_PORT:-18431}
update_port=$port mirror_port=$((port + 1)) centre_port=$((port + 2))
work=$(mktemp -d)
chmod 755 "$work"  # nginx's workers run as another user when it is started as root
shots="$build/screenshots"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for server in update mirror centre; do
    [ -f "$work/nginx-$server/nginx.pid" ] && kill "$(cat "$work/nginx-$server/nginx.pid")" 2>/dev/null || true
  done
  if [ "$failed" = 0 ]; then rm -rf "$work"; else echo "smoke: the servers' logs and run folders are kept in $work" >&2; fi
}
failed=0
trap cleanup EXIT

smoke="smoke"
source tools/smoke_steps.sh
source tools/player.sh

# --- The launcher, its later build and the demo game ------------------------
key_hex=$(bash tools/demo/demo_update.sh key "$build")
cmake -S . -B "$build" -G Ninja -DBRISKLET_UPDATE_PUBLIC_KEY="$key_hex" \
  -DBRISKLET_UPDATE_BASE="http://127.0.0.1:$update_port" -DBRISKLET_MIRROR_BASE="http://127.0.0.1:$mirror_port" \
  -DBRISKLET_DOWNLOAD_CENTRE_BASE="http://127.0.0.1:$centre_port" >/dev/null
cmake --build "$build" --target brisklet brisklet_next brisklet_webview demo_game
rm -rf "$shots"
mkdir -p "$shots"

# --- The tree, from stand-ins ------------------------------------------------
python3 - "$work/stand-ins" "$build/tools/demo/demo-game.jar" "$root/tools/demo/Demo.json" <<'PY'
import json, os, sys, zipfile
out, jar, demo = sys.argv[1], open(sys.argv[2], "rb").read(), json.load(open(sys.argv[3]))
os.makedirs(out + "/jars"); os.makedirs(out + "/packages")
def archive(file, entries):
    with zipfile.ZipFile(file, "w") as z:
        for name, data in entries.items(): z.writestr(name, data)
archive(out + "/jars/lwjgl-platform-2.9.1-natives-linux.jar",
        {"liblwjgl64.so": "stand-in", "libopenal64.so": "stand-in", "META-INF/MANIFEST.MF": "x"})
archive(out + "/jars/jinput-platform-2.0.5-natives-linux.jar", {"libjinput-linux64.so": "stand-in"})
name = "烟测整合1.6.4"
archive(out + "/packages/smoke.zip", {f".minecraft/versions/{name}/{name}.json": json.dumps(dict(demo, id=name)),
                                      f".minecraft/versions/{name}/{name}.jar": jar})
PY
cat >"$work/stand-ins/lists.txt" <<'EOF'
[gameupdate]
1.6.4|烟测整合|装好后是版本“烟测整合1.6.4”|{UPDATE}/packages/smoke.zip
[forgeupdate]
1.7.10|烟测Forge|Forge 目录里的一项|{UPDATE}/packages/smoke.zip
[foupdate]
1.8.9|烟测OptiFine|Forge+OptiFine 目录里的一项|{UPDATE}/packages/smoke.zip
[repack]
烟测整合包|{UPDATE}/packages/smoke.html|{UPDATE}/packages/smoke.zip
[retexture]
烟测材质包|{UPDATE}/packages/smoke.html|{UPDATE}/packages/smoke.zip
EOF
tree="$work/tree"
bash tools/server/build.sh "$tree" --key "$build/demo-update-key.pem" --natives-jars "$work/stand-ins/jars" \
  --lists "$work/stand-ins/lists.txt" --packages "$work/stand-ins/packages" \
  --release "$build/tools/demo/brisklet_next" --version 5.23 \
  --update-base "http://127.0.0.1:$update_port" --mirror-base "http://127.0.0.1:$mirror_port" >/dev/null

# --- nginx, one per server, as this user --------------------------------------
start_nginx() {  # start_nginx NAME PORT
  local prefix="$work/nginx-$1"
  mkdir -p "$prefix/logs" "$prefix/temp"
  sed -e "s|listen 80;|listen 127.0.0.1:$2;|" -e "s|root /srv/brisklet/update;|root $tree/$1;|" \
    tools/server/nginx.conf >"$prefix/nginx.conf"
  nginx -p "$prefix" -c "$prefix/nginx.conf" -e "$prefix/logs/error.log"
  wait_for curl -s "http://127.0.0.1:$2/" -o /dev/null || fail "nginx for $1 did not start"
}
stop_nginx() {
  kill "$(cat "$work/nginx-$1/nginx.pid")"
  wait_for bash -c "! curl -s http://127.0.0.1:$2/ -o /dev/null" || fail "nginx for $1 did not stop"
}
requests_for() {  # requests_for SERVER PATH: how many 200 answers the access log shows
  grep -cF "\"GET $2 HTTP/1.1\" 200" "$work/nginx-$1/logs/access.log" || true
}
asked() {  # asked SERVER PATH: whether the server answered the path with 200
  [ "$(requests_for "$1" "$2")" -ge 1 ]
}
start_nginx update "$update_port"
start_nginx mirror "$mirror_port"
start_nginx centre "$centre_port"

# --- The server tools refuse what would do harm ---------------------------------
# The lone --key stops a build.sh without the refusal at its usage check,
# before it removes anything: this check cannot do what it guards against.
begin "build.sh refuses an output folder that is empty or the root"
ln -s / "$work/root-link"
for out in "" / // "$work/root-link"; do
  ! bash tools/server/build.sh "$out" --key 2>"$work/refused" && grep -qF "a folder of its own" "$work/refused" ||
    fail "build.sh took \"$out\" as its output folder"
done

begin "write_lists.py refuses a record with a control character, naming its line"
printf '[repack]\na|b|c\nd\0|e|f\n' >"$work/nul-lists.txt"
! python3 tools/server/write_lists.py "$work/nul-lists.txt" "$work/nul-lists" 2>"$work/refused" &&
  grep -qF "nul-lists.txt:3: control character U+0000" "$work/refused" && [ ! -e "$work/nul-lists" ] ||
  fail "write_lists.py wrote a record holding a NUL"

status_of() {  # status_of PORT PATH: the HTTP status nginx answers, the path sent as it stands
  curl -s --path-as-is -o /dev/null -w '%{http_code}' "http://127.0.0.1:$1$2"
}
begin "nginx serves no dot file, and the rest as before"
mkdir -p "$tree/update/.git"
echo secret >"$tree/update/.git/config"
echo secret >"$tree/update/.hidden"
echo secret >"$tree/update/briskletnew/.hidden"
for path in /.git/config /.hidden //briskletnew/.hidden; do
  [ "$(status_of "$update_port" "$path")" = 404 ] || fail "nginx served $path"
done
for path in //briskletnew/count.php /brisklet//briskletnew/count.php //briskletnew/gameupdate.ini; do
  [ "$(status_of "$update_port" "$path")" = 200 ] || fail "nginx did not serve $path"
done

begin "the README's usage count finds the ping at the root and below a path"
usage_count() {  # as the README gives it
  grep -E '"GET [^ ]*//briskletnew/count\.php ' "$1" | cut -d[ -f2 | cut -d: -f1 | sort | uniq -c
}
[ "$(usage_count "$work/nginx-update/logs/access.log" | awk '{n += $1} END {print n}')" = 2 ] ||
  fail "the usage count did not find the two pings"

# --- A display with a window manager ------------------------------------------
start_desktop
pids+=("$xvfb" "$window_manager")

# A fresh run directory holding the launcher; the first start begins.
start_launcher() {
  run="$work/run-$1"
  mkdir -p "$run"
  cp "$build/brisklet" "$build/libbrisklet_webview.so" "$run/"
  cp "$build/resources/1.png" "$build/resources/2.png" "$run/"
  (cd "$run" && exec ./brisklet >"$run/launcher.log" 2>&1) &
  launcher=$!
  pids+=("$launcher")
}
sound_files_question() {
  wait_for has_window "资源检查" || fail "no sound-file question"
  shoot sound-file-question
  press_in "资源检查" Escape  # "不更新"
  wait_for test -d "$run/.minecraft/assets" || fail "declining the sound files did not make the assets folder"
}
main_window_shown() {
  wait_for has_window "Brisklet" || fail "no main window"
}
close_active() {
  xdotool key alt+F4
}

# --- Both servers up -----------------------------------------------------------
begin "first start: the first-run window"
start_launcher served
first_run_settings Smoker "$run/brisklet.cfg"

begin "natives and background pictures fetched from the update server and unpacked"
wait_for test -f "$run/.minecraft/natives/liblwjgl64.so" || fail "no natives"
wait_for test -f "$run/bgskin/3.jpg" || fail "no background pictures"
[ -f "$run/.minecraft/natives/libjinput-linux64.so" ] && [ ! -e "$run/.minecraft/natives/MANIFEST.MF" ] ||
  fail "the natives are not the jars' libraries"
asked update /archives/natives.zip.sig && asked update /archives/bgskin.zip ||
  fail "the archives did not come from the update server"

begin "the sound-file question"
sound_files_question

begin "a newer signed build offered and handed over"
wait_for has_window "资源检查" || fail "no update offer"
shoot update-offer
press_in "资源检查" Return  # "立即更新"
wait_for cmp -s "$run/brisklet" "$build/tools/demo/brisklet_next" || fail "the new build was not put in place"
kill -0 "$launcher" 2>/dev/null || fail "the new build did not start in place of the old one"
main_window_shown
shoot main-window-after-update
asked update /briskletnew/Brisklet-5.23.zip || fail "the build did not come from the update server"

begin "\"更新游戏\" lists each catalogue and installs one package"
click "Brisklet" 640 327
wait_for has_window "更新游戏" || fail "no update window"
wait_for asked update /briskletnew/gameupdate.ini || fail "the simple catalogue was not asked for"
sleep 1
shoot catalogue-simple
click "更新游戏" 230 417  # Forge
wait_for asked update /briskletnew/forgeupdate.ini || fail "the Forge catalogue was not asked for"
sleep 1
shoot catalogue-forge
click "更新游戏" 335 417  # Forge+OptiFine
wait_for asked update /briskletnew/foupdate.ini || fail "the Forge+OptiFine catalogue was not asked for"
sleep 1
shoot catalogue-forge-optifine
click "更新游戏" 60 417  # 简单整合
sleep 1
click "更新游戏" 100 60  # its first row
click "更新游戏" 625 419  # install
version="$run/.minecraft/versions/烟测整合1.6.4/烟测整合1.6.4.json"
wait_for test -f "$version" || fail "the package was not installed"
asked update /packages/smoke.zip.sig || fail "the package's signature was not asked for"
sleep 1
shoot package-installed
xdotool windowactivate --sync "$(window_named "更新游戏")" 2>/dev/null || true
close_active
wait_for bash -c "! xdotool search --onlyvisible --name '^更新游戏\$'" || fail "the update window did not close"

begin "\"下载中心\" shows the page and the lists"
click "Brisklet" 640 287
wait_for asked centre '/m/?post=2' || fail "the download centre's page was not asked for"
wait_for asked update /briskletnew/repack.ini || fail "the download list was not asked for"
sleep 3
shoot download-centre
close_active
kill "$launcher"

# --- The update server stopped: the mirror answers ------------------------------
stop_nginx update "$update_port"

begin "update server stopped: first start"
start_launcher mirror
first_run_settings Smoker "$run/brisklet.cfg"

begin "update server stopped: natives and pictures from the mirror"
wait_for test -f "$run/.minecraft/natives/liblwjgl64.so" || fail "no natives from the mirror"
wait_for test -f "$run/bgskin/3.jpg" || fail "no background pictures from the mirror"
asked mirror /svn/trunk/natives.zip || fail "the natives did not come from the mirror"

begin "update server stopped: the sound-file question"
sound_files_question

begin "update server stopped: the mirror offers the build"
wait_for has_window "资源检查" || fail "no update offer from the mirror"
shoot update-offer-from-mirror
asked mirror /svn/trunk/checkversion || fail "the mirror was not asked for the build"
press_in "资源检查" Escape  # "稍后更新"
main_window_shown
shoot main-window-from-mirror
kill "$launcher"

# --- Both stopped: one message, then the main window ------------------------------
stop_nginx mirror "$mirror_port"

begin "both servers stopped: one message naming both"
start_launcher down
first_run_settings Smoker "$run/brisklet.cfg"
wait_for has_window "提示：" || fail "no message that both servers are down"
shoot servers-down
! has_window "更新资源" || fail "a Download window opened although both servers are down"
press_in "提示：" Return
sound_files_question
main_window_shown
[ ! -e "$run/.minecraft/natives" ] && [ ! -e "$run/bgskin" ] || fail "something was unpacked with both servers down"
shoot main-window-servers-down
kill "$launcher"

echo "smoke: all $step steps passed; screenshots in $shots"
