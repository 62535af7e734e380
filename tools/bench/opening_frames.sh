#!/usr/bin/env bash
# Saves the window's part of the screen every 10 ms while the launcher opens under Xvfb, and puts
# the first ten frames side by side in one sheet: tools/bench/opening_frames.sh SHEET.png
source "$(dirname "$0")/common.sh"
build_bench bench_opening_frames
sheet=$(realpath -m "${1:-opening_frames.png}")
work=$(mktemp -d)
xvfb=""
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
source "$root/tools/xvfb.sh"
start_xvfb
mkdir -p "$work/run" "$work/frames"
printf '[BriskletNEW]\r\n第一次运行=假\r\n' | iconv -f UTF-8 -t GB18030 > "$work/run/brisklet.cfg"
(cd "$work/run" && "$root/build-bench/tools/bench/bench_opening_frames" "$work/frames" 2>/dev/null)
montage -font DejaVu-Sans -label '%t' "$work"/frames/frame_0[0-9].png -tile 5x -geometry 360x225+4+4 "$sheet"
echo "$sheet"
