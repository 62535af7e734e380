#!/usr/bin/env bash
# UnpackArchive against unzip on two archives: 2,000 files of 50 KB, and
# 30,000 small files in nested folders. The sides alternate over RUNS runs;
# every output is compared with the original before its time counts. The
# Download window against curl: tools/bench/download.sh.
source "$(dirname "$0")/common.sh"
build_bench bench_unpack
bin=${BENCH_BIN:-$root/build-bench/tools/bench}
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/out"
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

# seconds wall and CPU of one command, from /usr/bin/time
timed() { /usr/bin/time -f "%e %U %S" -o "$work/t" "$@" > /dev/null; awk '{printf "%.3f %.3f\n", $1, $2 + $3}' "$work/t"; }
same_tree() { diff -r "$1" "$2" > /dev/null || { echo "$3: the unpacked files differ from unzip's" >&2; exit 1; }; }
for _ in $(seq "$runs"); do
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
for a in files small; do
  label=$([ "$a" = files ] && echo "2,000 files / 100 MB" || echo "30,000 small nested files")
  awk -v l="$label" -v ow="$(m $a.ours 1)" -v oc="$(m $a.ours 2)" -v uw="$(m $a.unzip 1)" -v uc="$(m $a.unzip 2)" 'BEGIN {
    printf "unpack %s: UnpackArchive %.2f s (%.2f s CPU), unzip %.2f s (%.2f s CPU): %.2fx unzip'\''s speed (goal 1.5x)\n",
      l, ow, oc, uw, uc, uw / ow }'
done
