#!/usr/bin/env bash
# Installs what is missing, builds the launcher and starts it in run/, its own
# run directory inside the checkout. Without a display it runs under Xvfb and
# writes screenshots of what it shows to run/screenshots/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
cmake -S . -B build -G Ninja
cmake --build build --target brisklet brisklet_webview

# The launcher's run directory is the folder of its executable.
run="$root/run"
mkdir -p "$run"
cp build/brisklet build/libbrisklet_webview.so "$run/"
cd "$run"

if [ -n "${DISPLAY:-}" ]; then
  exec ./brisklet
fi

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $launcher $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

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
