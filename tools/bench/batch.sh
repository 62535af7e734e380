#!/usr/bin/env bash
# The Batch download window against aria2c -j 16: the 1,120 files of the legacy
# sound index (their real sizes, random content), fetched through the real
# window under Xvfb from two servers that add 30 ms to every answer: our
# development server and an independent plain threaded HTTP/1.1 server. The
# two sides alternate over RUNS runs; every run's files are compared with the
# served ones before its time counts. Wall and CPU time (user + system).
source "$(dirname "$0")/common.sh"
build_bench bench_batch_window brisklet_dev_server
bin=${BENCH_BIN:-$root/build-bench/tools/bench}
runs=${RUNS:-3}
work=$(mktemp -d)
server="" plain="" xvfb=""
trap 'kill $server $plain $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
bench_display "$work"

python3 - "$root/tests/fixtures/vendor/legacy.json" "$work/served" <<'PY'
import json, os, sys
index = json.load(open(sys.argv[1]))["objects"]
os.makedirs(sys.argv[2], exist_ok=True)
for name, entry in index.items():  # one file per name, as the sound folder holds them
    path = os.path.join(sys.argv[2], name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f: f.write(os.urandom(entry["size"]))
PY
start_dev_server "$work/served"
python3 "$root/tools/bench/plain_server.py" "$work/served" 30 1800 > "$work/plain.txt" &
plain=$!
for _ in $(seq 50); do grep -q serving "$work/plain.txt" && break; sleep 0.1; done
plain_base=$(sed -n 's/.* on \(http[^ ]*\)$/\1/p' "$work/plain.txt")

(cd "$work/served" && find . -type f | sed 's|^\./||' | sort) > "$work/names.txt"
sed "s|.*|$base/&?delay=30 &|" "$work/names.txt" > "$work/dev.list"
sed "s|.*|$plain_base/& &|" "$work/names.txt" > "$work/plain.list"
for s in dev plain; do awk '{print $1; print "  out=" $2}' "$work/$s.list" > "$work/$s.aria2"; done
echo "files: $(wc -l < "$work/names.txt"), bytes: $(du -sb --apparent-size "$work/served" | cut -f1)"

# same FOLDER: the fetched files must equal the served ones.
same() { diff -r "$1" "$work/served" >/dev/null || { echo "$2: files differ from the served ones" >&2; exit 1; }; }
for _ in $(seq "$runs"); do
  for s in dev plain; do
    rm -rf "$work/ours"; mkdir -p "$work/ours"
    "$bin/bench_batch_window" "$work/$s.list" "$work/ours" >> "$work/$s.ours"
    same "$work/ours" "window, $s server"
    rm -rf "$work/aria"; mkdir -p "$work/aria"
    /usr/bin/time -f "%e %U %S" -o "$work/t" aria2c -q -j 16 -x 1 --file-allocation=none --allow-overwrite=true \
      --auto-file-renaming=false -d "$work/aria" -i "$work/$s.aria2"
    awk '{printf "%.3f %.3f\n", $1, $2 + $3}' "$work/t" >> "$work/$s.aria"
    same "$work/aria" "aria2c, $s server"
  done
done
echo "runs: $runs each side, alternated; medians of wall and CPU (user + system) seconds"
for s in dev plain; do
  ow=$(cut -d' ' -f1 "$work/$s.ours" | median); oc=$(cut -d' ' -f2 "$work/$s.ours" | median)
  aw=$(cut -d' ' -f1 "$work/$s.aria" | median); ac=$(cut -d' ' -f2 "$work/$s.aria" | median)
  awk -v s="$s" -v ow="$ow" -v oc="$oc" -v aw="$aw" -v ac="$ac" 'BEGIN {
    printf "%-5s server: batch window %.2f s wall, %.2f s CPU; aria2c -j 16 %.2f s wall, %.2f s CPU: wall %.2fx (goal 1.0x), CPU %.2fx (goal 1.5x)\n",
      s, ow, oc, aw, ac, ow / aw, oc / ac }'
done
