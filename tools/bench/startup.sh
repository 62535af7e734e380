#!/usr/bin/env bash
# Start-up time (process start to the first paint of the main window) and peak
# memory after a second of idling: the launcher against a bare Qt window, both
# built in one Release build, alternated over RUNS runs under Xvfb.
source "$(dirname "$0")/common.sh"
build_bench bench_bare_window bench_launcher_startup
runs=${RUNS:-15}

xvfb=""
trap 'kill $xvfb 2>/dev/null || true' EXIT
if [ -z "${DISPLAY:-}" ]; then
  source "$root/tools/xvfb.sh"
  start_xvfb
fi

rundir=$(mktemp -d)
printf '[BriskletNEW]\r\n第一次运行=假\r\n' | iconv -f UTF-8 -t GB18030 > "$rundir/brisklet.cfg"
measure() {  # program → "ms kb"
  (cd "$rundir" && BENCH_T0_NS=$(date +%s%N) "$1" 2>/dev/null) | sed -n 's/shown_ms=\([0-9.]*\) peak_kb=\([0-9]*\)/\1 \2/p'
}
: > "$rundir/bare"; : > "$rundir/launcher"
measure "$root/build-bench/tools/bench/bench_bare_window" >/dev/null  # warm the caches
for _ in $(seq "$runs"); do
  measure "$root/build-bench/tools/bench/bench_bare_window" >> "$rundir/bare"
  measure "$root/build-bench/tools/bench/bench_launcher_startup" >> "$rundir/launcher"
done
bare_ms=$(cut -d' ' -f1 "$rundir/bare" | median);     bare_kb=$(cut -d' ' -f2 "$rundir/bare" | median)
launch_ms=$(cut -d' ' -f1 "$rundir/launcher" | median); launch_kb=$(cut -d' ' -f2 "$rundir/launcher" | median)
rm -rf "$rundir"
echo "runs: $runs each, medians"
echo "bare Qt window:  ${bare_ms} ms to first paint, ${bare_kb} KB peak"
echo "brisklet:        ${launch_ms} ms to first paint, ${launch_kb} KB peak"
awk -v a="$launch_ms" -v b="$bare_ms" -v c="$launch_kb" -v d="$bare_kb" \
  'BEGIN {printf "ratio: time %.2fx (goal 1.3x), memory %.2fx (goal 1.5x)\n", a/b, c/d}'
