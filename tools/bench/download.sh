#!/usr/bin/env bash
# One 200 MB file through the real Download window (under Xvfb) against the
# curl program, from the development server on 127.0.0.1: throughput and CPU
# time (user + system). The sides alternate over RUNS runs; every output is
# compared with the served file before its time counts.
source "$(dirname "$0")/common.sh"
build_bench bench_download_window brisklet_dev_server
bin=${BENCH_BIN:-$root/build-bench/tools/bench}
runs=${RUNS:-5}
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
  rm -f "$work/out/"*.bin
  "$bin/bench_download_window" "$url" "$work/out/ours.bin" >> "$work/ours" 2>/dev/null
  same_file "$work/out/ours.bin" "Download window"
  /usr/bin/time -f "%e %U %S" -o "$work/t" curl -s -o "$work/out/curl.bin" "$url"
  awk '{printf "%.3f %.3f\n", $1, $2 + $3}' "$work/t" >> "$work/curl"
  same_file "$work/out/curl.bin" curl
done
m() { cut -d' ' -f"$2" "$work/$1" | median; }
echo "runs: $runs each side, alternated; medians"
awk -v ow="$(m ours 1)" -v oc="$(m ours 2)" -v cw="$(m curl 1)" -v cc="$(m curl 2)" 'BEGIN {
  printf "200 MB: Download window %.2f s (%.0f MB/s), %.2f s CPU; curl %.2f s (%.0f MB/s), %.2f s CPU: CPU %.2fx of curl (goal 1.2x)\n",
    ow, 200 / ow, oc, cw, 200 / cw, cc, oc / cc }'
