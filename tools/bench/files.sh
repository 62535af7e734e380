#!/usr/bin/env bash
# Throughput of TransferToFile against the curl program (a 200 MB file from the
# development server on 127.0.0.1), and of UnpackArchive against unzip (2,000
# files, 100 MB), side by side in one run; medians of RUNS runs each.
source "$(dirname "$0")/common.sh"
build_bench bench_transfer bench_unpack brisklet_dev_server
runs=${RUNS:-5}
work=$(mktemp -d)
server=""
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir -p "$work/served" "$work/out"
head -c 200000000 /dev/urandom > "$work/served/big.bin"
python3 - "$work/files.zip" <<'PY'
import os, sys, zipfile, random
random.seed(1)
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for i in range(2000):
        # half incompressible, half text-like, 50 KB each: 100 MB in all
        data = os.urandom(25000) + (b"brisklet %d " % i) * 2500
        z.writestr("dir%02d/file%04d.bin" % (i % 40, i), data[:50000])
PY

start_dev_server "$work/served"
url=$base/big.bin

ours=(); theirs=(); ours_unpack=(); theirs_unpack=()
for _ in $(seq "$runs"); do
  ours+=("$(build-bench/tools/bench/bench_transfer "$url" "$work/out/ours.bin")")
  theirs+=("$(curl -s -o "$work/out/curl.bin" -w '%{time_total}' "$url")")
  rm -rf "$work/out/unpacked"; mkdir -p "$work/out/unpacked"
  ours_unpack+=("$(build-bench/tools/bench/bench_unpack "$work/files.zip" "$work/out/unpacked")")
  rm -rf "$work/out/unpacked"; mkdir -p "$work/out/unpacked"
  start=$(date +%s%N); unzip -q "$work/files.zip" -d "$work/out/unpacked"; end=$(date +%s%N)
  theirs_unpack+=("$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.3f", (b-a)/1e9}')")
done
cmp "$work/out/ours.bin" "$work/served/big.bin"
t_ours=$(printf '%s\n' "${ours[@]}" | median); t_curl=$(printf '%s\n' "${theirs[@]}" | median)
u_ours=$(printf '%s\n' "${ours_unpack[@]}" | median); u_zip=$(printf '%s\n' "${theirs_unpack[@]}" | median)
echo "runs: $runs each, medians"
awk -v o="$t_ours" -v c="$t_curl" 'BEGIN {printf "transfer 200 MB: TransferToFile %.3f s (%.0f MB/s), curl %.3f s (%.0f MB/s): %.2fx of curl (goal 0.9x)\n", o, 200/o, c, 200/c, c/o}'
awk -v o="$u_ours" -v z="$u_zip" 'BEGIN {printf "unpack 2,000 files / 100 MB: UnpackArchive %.3f s, unzip %.3f s: %.2fx of unzip (goal 0.9x)\n", o, z, z/o}'
