#!/usr/bin/env bash
# Start-up time, from process start to the end of the main window's first
# complete frame (painted, flushed, and read back from the X server), and
# memory after a second of idling (peak resident and private): the launcher
# against two yardsticks, a bare Qt window and a plain Qt program showing the
# same picture and seven controls in the same fonts. All three come from one
# Release build and alternate over RUNS runs under Xvfb; a run whose window
# shows nothing painted stops the benchmark.
source "$(dirname "$0")/common.sh"
build_bench bench_bare_window bench_plain_window bench_launcher_startup
bin=${BENCH_BIN:-$root/build-bench/tools/bench}
runs=${RUNS:-15}

xvfb=""
rundir=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$rundir"' EXIT
bench_display "$rundir"

printf '[BriskletNEW]\r\n第一次运行=假\r\n' | iconv -f UTF-8 -t GB18030 > "$rundir/brisklet.cfg"
# A quiet start: with these folders present no start-time refresh opens a
# window that would wait for the player.
mkdir -p "$rundir/.minecraft/natives" "$rundir/bgskin" "$rundir/.minecraft/assets" "$rundir/.minecraft/versions"
programs=(bare_window plain_window launcher_startup)
measure() {  # program → "ms peak_kb private_kb"
  local line
  # A window waiting for an answer would hold the run forever: a minute is plenty.
  line=$(cd "$rundir" && BENCH_T0_NS=$(date +%s%N) timeout 60 "$bin/bench_$1" 2>/dev/null) || true
  case "$line" in *painted=1*) ;; *) echo "$1: its first frame shows nothing painted ($line)" >&2; exit 1 ;; esac
  sed -n 's/frame_ms=\([0-9.]*\) peak_kb=\([0-9]*\) private_kb=\([0-9]*\).*/\1 \2 \3/p' <<< "$line"
}
for p in "${programs[@]}"; do measure "$p" > /dev/null; done  # warm the caches
for _ in $(seq "$runs"); do
  for p in "${programs[@]}"; do measure "$p" >> "$rundir/$p"; done
done
m() { cut -d' ' -f"$2" "$rundir/$1" | median; }
echo "runs: $runs each, alternated; medians"
for p in "${programs[@]}"; do
  printf '%-17s %6.1f ms to the end of the first frame, %6d KB peak resident, %6d KB private\n' \
    "$p:" "$(m "$p" 1)" "$(m "$p" 2)" "$(m "$p" 3)"
done
awk -v l="$(m launcher_startup 1)" -v p="$(m plain_window 1)" -v b="$(m bare_window 1)" \
  -v lr="$(m launcher_startup 2)" -v pr="$(m plain_window 2)" -v lp="$(m launcher_startup 3)" -v pp="$(m plain_window 3)" \
  'BEGIN {
    printf "launcher against the plain program: time %.2fx, peak resident %.2fx, private %.2fx (goal 1.1x)\n", l / p, lr / pr, lp / pp
    printf "launcher against the bare window: time %.2fx (goal 1.3x)\n", l / b }'
