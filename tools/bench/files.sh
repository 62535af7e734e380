#!/usr/bin/env bash
# One 200 MB file through the real Download window (under Xvfb) against the
# curl program, from the development server on 127.0.0.1: throughput and CPU
# time. UnpackArchive against unzip on two archives: 2,000 files of 50 KB, and
# 30,000 small files in nested folders. The sides alternate over RUNS runs;
# every output is compared with the original before its time counts.
source "$(dirname "$0")/common.sh"
build_bench bench_download_window bench_unpack brisklet_dev_server
bin=${BENCH_BIN:-$root/build-bench/tools/bench}
runs=${RUNS:-5}
work=$(mktemp -d)
server="" xvfb=""
trap 'kill $server $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
if [ -z "${DISPLAY:-}" ]; then
  source "$root/tools/xvfb.sh"
  start_xvfb
fi
export XDG_RUNTIME_DIR=$work/xdg
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"

mkdir -p "$work/served" "$work/out"
head -c 200000000 /dev/urandom > "$work/served/big.bin"
python3 - "$work" <<'PY'
import os, sys, zipfile, random
random.seed(1)
work = sys.argv[1]
with zipfile.ZipFile(work + "/files.zip", "w", zipfile.ZIP_DEFLATED) as z:
    for i in range(2000):
        # half incompressible, half text-like, 50 KB each: 100 MB in all
        data = os.urandom(25000) + (b"brisklet %d " % i) * 2500
        z.writestr("dir%02d/file%04d.bin" % (i % 40, i), data[:50000])
with zipfile.ZipFile(work + "/small.zip", "w", zipfile.ZIP_DEFLATED) as z:
    # like a jar or a game folder: classes and resources a few KB each, three
    # to five folders deep, grouped by folder as archivers write them
    for i in range(30000):
        folder = "pkg%d/sub%02d/part%02d" % (i // 6000, i // 400 % 15, i // 40 % 10)
        if i % 3 == 0: folder += "/inner"
        size = random.randint(200, 12000)
        data = os.urandom(size // 2) + (b"class %d " % i) * (size // 16)
        z.writestr("%s/File%05d.class" % (folder, i), data)
PY
for a in files small; do mkdir -p "$work/$a.expected"; unzip -q "$work/$a.zip" -d "$work/$a.expected"; done

start_dev_server "$work/served"
url=$base/big.bin

# seconds wall and CPU of one command, from /usr/bin/time
timed() { /usr/bin/time -f "%e %U %S" -o "$work/t" "$@" > /dev/null; awk '{printf "%.3f %.3f\n", $1, $2 + $3}' "$work/t"; }
same_file() { cmp -s "$1" "$work/served/big.bin" || { echo "$2: the file differs from the served one" >&2; exit 1; }; }
same_tree() { diff -r "$1" "$2" > /dev/null || { echo "$3: the unpacked files differ from unzip's" >&2; exit 1; }; }
for _ in $(seq "$runs"); do
  rm -f "$work/out/"*.bin
  "$bin/bench_download_window" "$url" "$work/out/ours.bin" >> "$work/dl.ours" 2>/dev/null
  same_file "$work/out/ours.bin" "Download window"
  timed curl -s -o "$work/out/curl.bin" "$url" >> "$work/dl.curl"
  same_file "$work/out/curl.bin" curl
  for a in files small; do
    rm -rf "$work/out/u"; mkdir -p "$work/out/u"
    timed "$bin/bench_unpack" "$work/$a.zip" "$work/out/u" >> "$work/$a.ours"
    same_tree "$work/out/u" "$work/$a.expected" UnpackArchive
    rm -rf "$work/out/u"; mkdir -p "$work/out/u"
    timed unzip -q "$work/$a.zip" -d "$work/out/u" >> "$work/$a.unzip"
  done
done
m() { cut -d' ' -f"$2" "$work/$1" | median; }
echo "runs: $runs each side, alternated; medians"
awk -v ow="$(m dl.ours 1)" -v oc="$(m dl.ours 2)" -v cw="$(m dl.curl 1)" -v cc="$(m dl.curl 2)" 'BEGIN {
  printf "200 MB: Download window %.2f s (%.0f MB/s), %.2f s CPU; curl %.2f s (%.0f MB/s), %.2f s CPU: CPU %.2fx of curl (goal 1.2x)\n",
    ow, 200 / ow, oc, cw, 200 / cw, cc, oc / cc }'
for a in files small; do
  label=$([ "$a" = files ] && echo "2,000 files / 100 MB" || echo "30,000 small nested files")
  awk -v l="$label" -v ow="$(m $a.ours 1)" -v oc="$(m $a.ours 2)" -v uw="$(m $a.unzip 1)" -v uc="$(m $a.unzip 2)" 'BEGIN {
    printf "unpack %s: UnpackArchive %.2f s (%.2f s CPU), unzip %.2f s (%.2f s CPU): %.2fx unzip'\''s speed (goal 1.5x)\n",
      l, ow, oc, uw, uc, uw / ow }'
done
