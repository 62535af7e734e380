#!/usr/bin/env bash
# The launch button to the spawned Java with everything in place: the modern
# 1.20.1 against the old-form 1.7.10, in turns, in one Release build under
# Qt's offscreen platform. Files are present as zeros (sparse) with their
# manifest sizes, the manifests naming those bytes' digests, and the asset
# objects are known complete. The first launch of each version reads every
# file once and stamps it; the timed launches find them all stamped.
source "$(dirname "$0")/common.sh"
build_bench bench_launch_latency
runs=${RUNS:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$root/tests/fixtures/vendor" "$work/run" <<'PY'
import hashlib, json, os, sys
vendor, run = sys.argv[1], sys.argv[2]
mc = os.path.join(run, ".minecraft")
digests = {}
def place(rel, entry):
    """A file of zeros at the entry's size; the entry then names its digest."""
    path = os.path.join(mc, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f: f.truncate(entry["size"])
    if entry["size"] not in digests:
        digests[entry["size"]] = hashlib.sha1(bytes(entry["size"])).hexdigest()
    entry["sha1"] = digests[entry["size"]]
for version in ("1.20.1", "1.7.10"):
    manifest = json.load(open(os.path.join(vendor, version + ".json")))
    place("versions/%s/%s.jar" % (version, version), manifest["downloads"]["client"])
    for library in manifest["libraries"]:
        downloads = library.get("downloads", {})
        for entry in [downloads.get("artifact")] + list(downloads.get("classifiers", {}).values()):
            if entry: place("libraries/" + entry["path"], entry)
    if version == "1.20.1":
        place("assets/indexes/5.json", manifest["assetIndex"])
        with open(os.path.join(mc, "assets/indexes/5.done"), "w") as f: f.write(manifest["assetIndex"]["sha1"])
        place("assets/log_configs/client-1.12.xml", manifest["logging"]["client"]["file"])
    with open(os.path.join(mc, "versions", version, version + ".json"), "w") as f: json.dump(manifest, f)
PY

# Two stand-ins for Java 17: one writes its arguments to command.txt, one ends at once.
for kind in recording fast; do
  mkdir -p "$work/$kind/bin"
  echo 'JAVA_VERSION="17.0.9"' > "$work/$kind/release"
done
printf '#!/bin/sh\nfor a in "$@"; do echo "$a"; done > command.txt.part\necho end >> command.txt.part\nmv command.txt.part command.txt\n' \
  > "$work/recording/bin/java"
chmod +x "$work/recording/bin/java"
cp "$(type -P true)" "$work/fast/bin/java"

QT_QPA_PLATFORM=offscreen build-bench/tools/bench/bench_launch_latency "$work/run" \
  "$work/recording/bin/java" "$work/fast/bin/java" "$runs" > "$work/times" 2> "$work/errors" || {
  cat "$work/errors" >&2
  exit 1
}
echo "first launch, every file read once (wall ms, CPU ms of the launcher):"
awk '$1 == "first" {print "  " $2 ": wall " $3 " ms, CPU " $4 " ms"}' "$work/times"
echo "runs: $runs each, alternating; medians (wall ms, CPU ms of the launcher)"
for version in 1.20.1 1.7.10; do
  wall=$(awk -v v="$version" '$1 == v {print $2}' "$work/times" | median)
  cpu=$(awk -v v="$version" '$1 == v {print $3}' "$work/times" | median)
  worst=$(awk -v v="$version" '$1 == v {print $2}' "$work/times" | sort -n | tail -1)
  echo "$version: wall ${wall} ms (slowest ${worst} ms), CPU ${cpu} ms"
done
wall=$(awk '$1 == "1.20.1" {print $2}' "$work/times" | median)
awk -v w="$wall" 'BEGIN {printf "1.20.1 goal: 10 ms: %s\n", (w <= 10 ? "met" : "missed")}'
