#!/usr/bin/env bash
# Installs what is missing, starts the development server with the demo data,
# builds a launcher whose every address points at that server and starts it in
# run/, its own run directory inside the checkout. Without a display it runs
# under Xvfb and writes screenshots of what it shows to run/screenshots/.
# With DEMO_UPDATE=1 the server also offers a signed later build of the launcher.
# With --old-install (or DEMO_OLD_INSTALL=1) it also places an old single-jar
# installation in .minecraft/bin, which the launcher offers to import.
set -euo pipefail
old_install=${DEMO_OLD_INSTALL:-0}
if [ "${1:-}" = "--old-install" ]; then old_install=1; fi
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
port=${DEMO_PORT:-18420}
launcher=""; xvfb=""
update_key=$(bash tools/demo/demo_update.sh key build-demo)
cmake -S . -B build-demo -G Ninja -DBRISKLET_DEV_BASE="http://127.0.0.1:$port" -DBRISKLET_UPDATE_PUBLIC_KEY="$update_key"
cmake --build build-demo --target brisklet brisklet_webview brisklet_dev_server demo_game demo_refresh_data
[ "${DEMO_UPDATE:-}" != 1 ] || cmake --build build-demo --target brisklet_next

# What the server offers: the demo data, with the demo game as a library.
served="$root/build-demo/served"
bash tools/demo/serve_tree.sh build-demo "$served" "$port" "$root/run/demo-pack.mrpack"

build-demo/tools/dev_server/brisklet_dev_server "$served" "$port" &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT

# The launcher's run directory is the folder of its executable.
run="$root/run"
mkdir -p "$run"
# Beside it, as in every portable copy: its module and its own pictures.
cp build-demo/brisklet build-demo/libbrisklet_webview.so build-demo/resources/1.png build-demo/resources/2.png "$run/"
cd "$run"

# A first start gets a demo version to launch (its library comes from the
# server on the first launch); the first-run window asks for the settings.
mkdir -p ".minecraft/versions/Demo"
cp "$root/tools/demo/Demo.json" ".minecraft/versions/Demo/Demo.json"
cp "$root/build-demo/tools/demo/demo-game.jar" ".minecraft/versions/Demo/Demo.jar"
mkdir -p ".minecraft/versions/Demo-Modern"
cp "$root/build-demo/Demo-Modern.json" ".minecraft/versions/Demo-Modern/Demo-Modern.json"
if [ "$old_install" = 1 ]; then
  bash "$root/tools/demo/old_install.sh" "$root/build-demo/tools/demo/demo-game.jar" .minecraft/bin
fi

if [ -n "${DISPLAY:-}" ]; then
  ./brisklet
  exit
fi

source "$root/tools/xvfb.sh"
trap 'kill $launcher $xvfb $server 2>/dev/null || true' EXIT
start_xvfb

./brisklet &
launcher=$!
mkdir -p screenshots
sleep "${SCREENSHOT_DELAY:-4}"
if ! kill -0 "$launcher" 2>/dev/null; then
  echo "The launcher ended before it could be seen." >&2
  exit 1
fi
shot="$run/screenshots/launcher-$(date +%Y%m%d-%H%M%S).png"
import -window root "$shot"
echo "No display here: the launcher ran under Xvfb. What it showed: $shot"
