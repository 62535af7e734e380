#!/usr/bin/env bash
# A whole Java 17 runtime installed by the launcher against aria2c -j 16 and
# xz: a component manifest made from the JDK on this machine (its bin, conf,
# legal and lib, as the vendor ships a runtime; every file with its size and
# SHA-1, links kept, an lzma form for the files the vendor compresses),
# served by our development server with 30 ms added to every answer. The
# launcher fetches the list, the manifest and the files through the real
# Batch download window under Xvfb and unpacks the lzma forms; aria2c fetches
# the same files and `xz -d` unpacks the same forms. The two sides alternate
# over RUNS runs; every file of every run is checked against its digest
# before the run's time counts. Wall and CPU time (user + system, children
# included for aria2c and xz).
source "$(dirname "$0")/common.sh"
build_bench bench_runtime_install brisklet_dev_server
bin=${BENCH_BIN:-$root/build-bench/tools/bench}
runs=${RUNS:-3}
java_home=${JAVA_HOME:-$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")}
work=$(mktemp -d)
server="" xvfb=""
trap 'kill $server $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
bench_display "$work"
mkdir -p "$work/served"
start_dev_server "$work/served"

python3 tools/runtime_manifest.py "$java_home" "$work/served/files" "$base/files" bin conf legal lib release \
  > "$work/plain.json"
# Every address of the manifest and the list asks for the added 30 ms; the
# list names the manifest where the launcher looks for it.
python3 - "$work" "$base" <<'PY'
import hashlib, json, os, sys
work, base = sys.argv[1], sys.argv[2]
manifest = json.load(open(os.path.join(work, "plain.json")))
for entry in manifest["files"].values():
    for form in entry.get("downloads", {}).values():
        form["url"] += "?delay=30"
text = json.dumps(manifest).encode()
os.makedirs(os.path.join(work, "served/meta"), exist_ok=True)
open(os.path.join(work, "served/meta/manifest.json"), "wb").write(text)
offer = {"manifest": {"url": base + "/meta/manifest.json?delay=30", "sha1": hashlib.sha1(text).hexdigest(),
                      "size": len(text)}, "version": {"name": "17-bench"}}
listed = os.path.join(work, "served/meta/v1/products/java-runtime/2ec0cc96c44e5a76b9c8b7c39df7210883d12871")
os.makedirs(listed, exist_ok=True)
json.dump({"linux": {"java-runtime-gamma": [offer]}}, open(os.path.join(listed, "all.json"), "w"))
json.dump(manifest, open(os.path.join(work, "manifest.json"), "w"))
with open(os.path.join(work, "aria2.list"), "w") as out:  # the same forms the launcher takes
    for path, entry in manifest["files"].items():
        if entry["type"] != "file": continue
        lzma = entry["downloads"].get("lzma")
        form = lzma or entry["downloads"]["raw"]
        out.write("%s\n  out=%s\n" % (form["url"], path + (".lzma" if lzma else "")))
PY
python3 - "$work/manifest.json" <<'PY'
import json, sys
files = json.load(open(sys.argv[1]))["files"].values()
kinds = [e["type"] for e in files]
raw = sum(e["downloads"]["raw"]["size"] for e in files if e["type"] == "file")
lzma = [e["downloads"]["lzma"]["size"] for e in files if e["type"] == "file" and "lzma" in e["downloads"]]
print("runtime: %d files (%d with an lzma form), %d links, %d folders; %d bytes, %d of them fetched as %d lzma bytes"
      % (kinds.count("file"), len(lzma), kinds.count("link"), kinds.count("directory"), raw,
         sum(e["downloads"]["raw"]["size"] for e in files if e["type"] == "file" and "lzma" in e["downloads"]), sum(lzma)))
PY

# check FOLDER WHO: every file of the manifest is in FOLDER with its raw
# SHA-1, and every link points where the manifest says.
check() {
  python3 - "$work/manifest.json" "$1" <<'PY' || { echo "$2: the runtime differs from the manifest" >&2; exit 1; }
import hashlib, json, os, sys
files, folder = json.load(open(sys.argv[1]))["files"], sys.argv[2]
for path, entry in files.items():
    place = os.path.join(folder, path)
    if entry["type"] == "file":
        if os.path.islink(place) or hashlib.sha1(open(place, "rb").read()).hexdigest() != entry["downloads"]["raw"]["sha1"]:
            sys.exit("wrong bytes: " + path)
    elif entry["type"] == "link" and os.readlink(place) != entry["target"]:
        sys.exit("wrong link: " + path)
PY
}
for _ in $(seq "$runs"); do
  rm -rf "$work/run"; mkdir -p "$work/run"
  "$bin/bench_runtime_install" "$base" "$work/run" >> "$work/ours" || { echo "the launcher's installation failed" >&2; exit 1; }
  check "$work/run/.minecraft/runtime/java-runtime-gamma" "launcher"
  rm -rf "$work/aria"; mkdir -p "$work/aria"
  /usr/bin/time -f "%e %U %S" -o "$work/t" bash -c '
    aria2c -q -j 16 -x 1 --file-allocation=none --allow-overwrite=true --auto-file-renaming=false -d "$1" -i "$2" &&
      find "$1" -name "*.lzma" -print0 | xargs -0 -r xz -d --format=lzma' _ "$work/aria" "$work/aria2.list"
  awk '{printf "%.3f %.3f\n", $1, $2 + $3}' "$work/t" >> "$work/aria2c"
  # aria2c makes no links: only the files are compared on its side.
  python3 -c 'import json,sys; m=json.load(open(sys.argv[1])); m["files"]={p:e for p,e in m["files"].items() if e["type"]=="file"}; json.dump(m,open(sys.argv[1]+".files","w"))' "$work/manifest.json"
  mv "$work/manifest.json" "$work/manifest.all"; cp "$work/manifest.json.files" "$work/manifest.json"
  check "$work/aria" "aria2c"
  mv "$work/manifest.all" "$work/manifest.json"
done
echo "runs: $runs each side, alternated; medians of wall and CPU (user + system) seconds"
# span COLUMN FILE: the lowest and the highest figure of the column.
span() { cut -d' ' -f"$1" "$2" | sort -n | awk 'NR == 1 {low = $1} {high = $1} END {printf "%.2f-%.2f", low, high}'; }
echo "spread: launcher $(span 1 "$work/ours") s wall, $(span 2 "$work/ours") s CPU;" \
  "aria2c and xz $(span 1 "$work/aria2c") s wall, $(span 2 "$work/aria2c") s CPU"
ow=$(cut -d' ' -f1 "$work/ours" | median); oc=$(cut -d' ' -f2 "$work/ours" | median)
aw=$(cut -d' ' -f1 "$work/aria2c" | median); ac=$(cut -d' ' -f2 "$work/aria2c" | median)
awk -v ow="$ow" -v oc="$oc" -v aw="$aw" -v ac="$ac" 'BEGIN {
  printf "launcher %.2f s wall, %.2f s CPU; aria2c -j 16 and xz -d %.2f s wall, %.2f s CPU: wall %.2fx (goal 1.0x), CPU %.2fx (goal 1.5x)\n",
    ow, oc, aw, ac, ow / aw, oc / ac }'
