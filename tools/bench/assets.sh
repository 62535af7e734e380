#!/usr/bin/env bash
# The sound files of the real legacy index (1,120 names, 596 distinct objects)
# fetched as the launcher fetches them, against aria2c -j 16 fetching the 596
# objects, both from the development server with 30 ms added to every answer.
# The objects are generated at the index's sizes and the served index carries
# their real SHA-1s, so names, sizes and shared objects stay as in the index.
# The two sides alternate, RUNS rounds (default 5); each result is checked
# before its time counts. Reports medians of wall and CPU (user + system) time.
source "$(dirname "$0")/common.sh"
build_bench bench_assets brisklet_dev_server
runs=${RUNS:-5}
work=$(mktemp -d)
server=""
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT

python3 - "$root/tests/fixtures/vendor/legacy.json" "$work" <<'PY'
import hashlib, json, os, random, sys
index, work = json.load(open(sys.argv[1])), sys.argv[2]
renamed = {}  # the index's hash -> the hash of the object generated for it
for name, entry in index["objects"].items():
    if entry["hash"] in renamed: continue
    data = random.Random(entry["hash"]).randbytes(entry["size"])
    digest = hashlib.sha1(data).hexdigest()
    renamed[entry["hash"]] = digest
    os.makedirs(f"{work}/served/objects/{digest[:2]}", exist_ok=True)
    open(f"{work}/served/objects/{digest[:2]}/{digest}", "wb").write(data)
for entry in index["objects"].values(): entry["hash"] = renamed[entry["hash"]]
json.dump(index, open(f"{work}/legacy.json", "w"), indent=4)
with open(f"{work}/aria2.txt", "w") as f:
    for digest in renamed.values():
        f.write(f"BASE/{digest[:2]}/{digest}?delay=30\n  out={digest[:2]}/{digest}\n")
print(f"index: {len(index['objects'])} names, {len(renamed)} objects, "
      f"{sum(e['size'] for e in index['objects'].values())} bytes by name")
PY
start_dev_server "$work/served"
sed -i "s|^BASE|$base/objects|" "$work/aria2.txt"

# check SIDE FOLDER: every file where it belongs, with the digest it is named by.
check() {
  python3 - "$1" "$2" "$work/legacy.json" <<'PY'
import hashlib, json, os, sys
side, folder, index = sys.argv[1], sys.argv[2], json.load(open(sys.argv[3]))["objects"]
def sha1(path): return hashlib.sha1(open(path, "rb").read()).hexdigest()
hashes = {e["hash"] for e in index.values()}
objects = f"{folder}/objects" if side == "ours" else folder
bad = [h for h in hashes if not os.path.isfile(f"{objects}/{h[:2]}/{h}") or sha1(f"{objects}/{h[:2]}/{h}") != h]
if side == "ours":
    bad += [n for n, e in index.items() if not os.path.isfile(f"{folder}/{n}") or sha1(f"{folder}/{n}") != e["hash"]]
if bad: sys.exit(f"{side}: {len(bad)} files missing or wrong, first {bad[0]}")
PY
}

# timed OUTPUT COMMAND...: runs the command, appends "wall cpu" to OUTPUT.
timed() {
  local out=$1; shift
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" >/dev/null
  awk '{printf "%s %.2f\n", $1, $2 + $3}' "$work/time" >> "$out"
}

ours() {
  rm -rf "$work/run"; mkdir -p "$work/run"
  timed "$work/ours.txt" build-bench/tools/bench/bench_assets "$work/run" "$work/legacy.json" "$base/objects" "?delay=30"
  check ours "$work/run/.minecraft/assets"
}
aria() {
  rm -rf "$work/aria"; mkdir -p "$work/aria"
  timed "$work/aria.txt" aria2c -q -j 16 -x 1 --file-allocation=none --allow-overwrite=true \
    --auto-file-renaming=false -d "$work/aria" -i "$work/aria2.txt"
  check aria "$work/aria"
}

for round in $(seq "$runs"); do
  if ((round % 2)); then ours; aria; else aria; ours; fi
done

median_of() { cut -d' ' -f"$2" "$1" | median; }
w_ours=$(median_of "$work/ours.txt" 1); c_ours=$(median_of "$work/ours.txt" 2)
w_aria=$(median_of "$work/aria.txt" 1); c_aria=$(median_of "$work/aria.txt" 2)
echo "rounds: $runs, sides alternating, medians; every result checked file by file"
echo "launcher (596 objects + 1,120 by-name files): wall $w_ours s, CPU $c_ours s"
echo "aria2c -j 16 (596 objects):                   wall $w_aria s, CPU $c_aria s"
awk -v wo="$w_ours" -v wa="$w_aria" -v co="$c_ours" -v ca="$c_aria" \
  'BEGIN {printf "launcher/aria2c: wall %.2fx (goal at most 1.0x), CPU %.2fx (goal at most 1.5x)\n", wo/wa, co/ca}'
