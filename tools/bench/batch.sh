#!/usr/bin/env bash
# The batch engine against aria2c -j 16: the 1,120 files of the legacy sound
# index (their real sizes, random content) from the development server with
# 30 ms added to every answer. Also tries other numbers of transfers at once.
source "$(dirname "$0")/common.sh"
build_bench bench_batch brisklet_dev_server
work=$(mktemp -d)
server=""
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT

python3 - "$root/../shared/fixtures/vendor/legacy.json" "$work/served" <<'PY'
import json, os, sys
index = json.load(open(sys.argv[1]))["objects"]
os.makedirs(sys.argv[2], exist_ok=True)
for name, entry in index.items():  # one file per name, as the sound folder holds them
    path = os.path.join(sys.argv[2], name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f: f.write(os.urandom(entry["size"]))
PY
start_dev_server "$work/served"
(cd "$work/served" && find . -type f | sed 's|^\./||' | sort) | while read -r f; do
  echo "$base/$f?delay=30 $f"
done > "$work/list.txt"
awk '{print $1; print "  out=" $2}' "$work/list.txt" > "$work/aria2.txt"
echo "files: $(wc -l < "$work/list.txt"), bytes: $(du -sb "$work/served" | cut -f1)"

for parallel in 8 16 32; do
  rm -rf "$work/ours"; mkdir -p "$work/ours"
  read -r seconds added failed < <(build-bench/tools/bench/bench_batch "$work/list.txt" "$work/ours" "$parallel")
  echo "engine, $parallel at once: ${seconds} s, memory added ${added} KB, failed ${failed}"
done
rm -rf "$work/aria"; mkdir -p "$work/aria"
start=$(date +%s%N)
aria2c -q -j 16 -x 1 --file-allocation=none --allow-overwrite=true --auto-file-renaming=false -d "$work/aria" -i "$work/aria2.txt"
end=$(date +%s%N)
awk -v a="$start" -v b="$end" 'BEGIN {printf "aria2c -j 16: %.3f s\n", (b-a)/1e9}'
diff -r "$work/ours" "$work/served" >/dev/null && echo "engine's files match the served ones"
