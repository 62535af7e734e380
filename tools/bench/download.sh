#!/usr/bin/env bash
# One 200 MB file through the real Download window (under Xvfb) against the
# curl program, from the development server on 127.0.0.1: throughput and CPU
# time (user + system). The sides alternate over RUNS runs; every output is
# compared with the served file before its time counts. For the figures of a
# two-core machine, run it as `taskset -c 2,3 bash tools/bench/download.sh`.
#
# The player has the file when it is in place: the window's span is measured
# to that moment, as curl's is to its exit. The window's closing animation
# (a fixed 200 ms after the file is complete) is reported on its own line.
source "$(dirname "$0")/common.sh"
build_bench bench_download_window brisklet_dev_server
bin=${BENCH_BIN:-$root/build-bench/tools/bench}
runs=${RUNS:-7}
work=$(mktemp -d)
server="" xvfb=""
trap 'kill $server $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
bench_display "$work"

mkdir -p "$work/served" "$work/out"
head -c 200000000 /dev/urandom > "$work/served/big.bin"
start_dev_server "$work/served"
url=$base/big.bin

same_file() { cmp -s "$1" "$work/served/big.bin" || { echo "$2: the file differs from the served one" >&2; exit 1; }; }
for _ in $(seq "$runs"); do
  rm -rf "${work:?}/out/"*
  "$bin/bench_download_window" "$url" "$work/out/ours.bin" >> "$work/ours" 2>/dev/null
  same_file "$work/out/ours.bin" "Download window"
  /usr/bin/time -f "%e %U %S" -o "$work/t" curl -s -o "$work/out/curl.bin" "$url"
  awk '{printf "%.3f %.3f\n", $1, $2 + $3}' "$work/t" >> "$work/curl"
  same_file "$work/out/curl.bin" curl
done
# m FILE FIELD: the median; spread FILE FIELD: "lowest-highest".
m() { cut -d' ' -f"$2" "$work/$1" | median; }
spread() { cut -d' ' -f"$2" "$work/$1" | sort -n | sed -n '1p;$p' | paste -sd-; }
echo "runs: $runs each side, alternated; medians, with the lowest and highest in brackets"
awk -v ow="$(m ours 1)" -v oc="$(m ours 2)" -v cw="$(m curl 1)" -v cc="$(m curl 2)" \
  -v ows="$(spread ours 1)" -v cws="$(spread curl 1)" 'BEGIN {
  printf "200 MB to the file in place: Download window %.3f s [%s] (%.0f MB/s), %.3f s CPU; curl %.3f s [%s] (%.0f MB/s), %.3f s CPU\n",
    ow, ows, 200 / ow, oc, cw, cws, 200 / cw, cc
  printf "  throughput %.2fx of curl (goal 0.9x), CPU %.2fx of curl (goal 1.2x)\n", cw / ow, oc / cc }'
awk -v w="$(m ours 3)" -v c="$(m ours 4)" -v ws="$(spread ours 3)" 'BEGIN {
  printf "the window'"'"'s whole run, its closing animation included: %.3f s [%s], %.3f s CPU\n", w, ws, c }'
echo "longest wait of the windows for their turn while the file came: $(m ours 5) ms [$(spread ours 5)]"
