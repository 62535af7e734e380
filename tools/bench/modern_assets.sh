#!/usr/bin/env bash
# A modern version's asset objects on the batch engine against aria2c -j 16:
# the objects of the 1.12 asset index (each distinct object once, its real
# size, random content) from the development server with 30 ms added to every
# answer, laid out as the object store holds them. The two run in turns, RUNS
# times each; the engine's files are compared with the served ones first.
source "$(dirname "$0")/common.sh"
build_bench bench_batch brisklet_dev_server
runs=${RUNS:-3}
work=$(mktemp -d)
server=""
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT

python3 - "$root/tests/fixtures/vendor/assets-index-1.12.json" "$work/served" <<'PY'
import json, os, sys
objects = json.load(open(sys.argv[1]))["objects"].values()
for entry in {o["hash"]: o for o in objects}.values():
    h = entry["hash"]
    os.makedirs(os.path.join(sys.argv[2], h[:2]), exist_ok=True)
    with open(os.path.join(sys.argv[2], h[:2], h), "wb") as f: f.write(os.urandom(entry["size"]))
PY
start_dev_server "$work/served"
(cd "$work/served" && find . -type f | sed 's|^\./||' | sort) | while read -r f; do
  echo "$base/$f?delay=30 $f"
done > "$work/list.txt"
awk '{print $1; print "  out=" $2}' "$work/list.txt" > "$work/aria2.txt"
echo "objects: $(wc -l < "$work/list.txt"), bytes: $(du -sb "$work/served" | cut -f1)"

timed() {  # command... → "wall_s cpu_s" of the command and its children
  local start end usage
  start=$(date +%s%N)
  usage=$( ("$@" >/dev/null; times) | tail -1)  # the children's user and system time, "0m1.5s 0m0.2s"
  end=$(date +%s%N)
  awk -v a="$start" -v b="$end" -v u="$usage" 'BEGIN {
    split(u, t, " "); cpu = 0
    for (i = 1; i <= 2; i++) { split(t[i], ms, /[ms]/); cpu += ms[1] * 60 + ms[2] }
    printf "%.3f %.3f\n", (b-a)/1e9, cpu }'
}
rm -rf "$work/ours"; mkdir -p "$work/ours"
build-bench/tools/bench/bench_batch "$work/list.txt" "$work/ours" >/dev/null
diff -r "$work/ours" "$work/served" >/dev/null || { echo "the engine's files differ from the served ones" >&2; exit 1; }
: > "$work/engine"; : > "$work/aria"
for _ in $(seq "$runs"); do
  rm -rf "$work/ours"; mkdir -p "$work/ours"
  timed build-bench/tools/bench/bench_batch "$work/list.txt" "$work/ours" >> "$work/engine"
  rm -rf "$work/aria2"; mkdir -p "$work/aria2"
  timed aria2c -q -j 16 -x 1 --file-allocation=none --allow-overwrite=true --auto-file-renaming=false \
    -d "$work/aria2" -i "$work/aria2.txt" >> "$work/aria"
done
engine=$(cut -d' ' -f1 "$work/engine" | median); engine_cpu=$(cut -d' ' -f2 "$work/engine" | median)
aria=$(cut -d' ' -f1 "$work/aria" | median); aria_cpu=$(cut -d' ' -f2 "$work/aria" | median)
echo "runs: $runs each, alternating; medians"
echo "batch engine: ${engine} s wall, ${engine_cpu} s CPU"
echo "aria2c -j 16: ${aria} s wall, ${aria_cpu} s CPU"
awk -v a="$engine" -v b="$aria" 'BEGIN {printf "ratio: %.2fx aria2c (goal at most 1.0x)\n", a/b}'
