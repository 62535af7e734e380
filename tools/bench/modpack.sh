#!/usr/bin/env bash
# A modpack of 250 mods (sizes from 20 KB to 5 MB, 150 MB in all, drawn from
# a fixed seed, so every run has the same pack) imported by the launcher
# (install_pack, its files through the real Batch download window under Xvfb)
# against aria2c -j 16 fetching the same files with their SHA-512 checked,
# both from the development server adding 30 ms to every answer. The loader
# version the pack needs is already installed. The sides alternate over RUNS
# runs; every file of every run is checked against its SHA-512 before its
# time counts. Wall and CPU time (user + system). For the figures of a
# two-core machine, run it as `taskset -c 2,3 bash tools/bench/modpack.sh`.
source "$(dirname "$0")/common.sh"
build_bench bench_modpack brisklet_dev_server
bin=${BENCH_BIN:-$root/build-bench/tools/bench}
runs=${RUNS:-5}
work=$(mktemp -d)
server="" xvfb=""
trap 'kill $server $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
bench_display "$work"

# The served files, the pack naming them, aria2c's input file, and the
# SHA-512 list that checks both sides.
python3 - "$work" <<'PY'
import hashlib, json, os, random, sys, zipfile
work = sys.argv[1]
rng = random.Random(1120)
count, total, low, high = 250, 150_000_000, 20_000, 5_000_000
draws = [rng.random() for _ in range(count)]
def sizes_for(scale):  # log-uniform between the bounds, then scaled and held within them
    return [min(high, max(low, int(scale * low * (high / low) ** d))) for d in draws]
lo, hi = 0.0, 1.0
for _ in range(100):  # the scale that brings the pack to its total
    mid = (lo + hi) / 2
    lo, hi = (mid, hi) if sum(sizes_for(mid)) < total else (lo, mid)
sizes = sizes_for(lo)
sizes[sizes.index(max(sizes))] += total - sum(sizes)
files = []
with open(f"{work}/aria2.input", "w") as aria, open(f"{work}/sha512.list", "w") as sums:
    for i, size in enumerate(sizes):
        name = f"mod-{i:03}.jar"
        project = "".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789") for _ in range(8))
        at = f"cdn.modrinth.com/data/{project}/versions/1.0.0/{name}"
        body = rng.randbytes(size)
        os.makedirs(os.path.dirname(f"{work}/served/packfiles/{at}"), exist_ok=True)
        with open(f"{work}/served/packfiles/{at}", "wb") as f:
            f.write(body)
        sha512 = hashlib.sha512(body).hexdigest()
        files.append({"path": f"mods/{name}", "hashes": {"sha1": hashlib.sha1(body).hexdigest(), "sha512": sha512},
                      "env": {"client": "required", "server": "required"}, "downloads": [f"https://{at}"],
                      "fileSize": size})
        aria.write(f"BASE/packfiles/{at}\n  out=mods/{name}\n  checksum=sha-512={sha512}\n")
        sums.write(f"{sha512}  mods/{name}\n")
index = {"formatVersion": 1, "game": "minecraft", "versionId": "1.0.0", "name": "Bench Pack", "files": files,
         "dependencies": {"minecraft": "1.20.1", "fabric-loader": "0.15.11"}}
with zipfile.ZipFile(f"{work}/bench.mrpack", "w") as pack:
    pack.writestr("modrinth.index.json", json.dumps(index, indent=2))
    pack.writestr("overrides/config/bench.txt", "from the pack\n")
PY
start_dev_server "$work/served" 30
sed -i "s|^BASE|$base|" "$work/aria2.input"
echo "files: $(grep -c "^  out=" "$work/aria2.input"), bytes: $(find "$work/served" -type f -printf "%s\n" | awk "{s += \$1} END {print s}")"

# checked FOLDER SIDE: every file of the pack is in FOLDER with its SHA-512.
checked() { (cd "$1" && sha512sum --quiet -c "$work/sha512.list") || { echo "$2: files differ from the pack's" >&2; exit 1; }; }
for _ in $(seq "$runs"); do
  rm -rf "$work/run"; mkdir -p "$work/run"
  "$bin/bench_modpack" "$work/bench.mrpack" "$work/run" "$base" >> "$work/ours"
  checked "$work/run/.minecraft/versions/Bench Pack" "import"
  rm -rf "$work/aria"; mkdir -p "$work/aria"
  /usr/bin/time -f "%e %U %S" -o "$work/t" aria2c -q -j 16 -x 1 --file-allocation=none --allow-overwrite=true \
    --auto-file-renaming=false -d "$work/aria" -i "$work/aria2.input"
  awk '{printf "%.3f %.3f\n", $1, $2 + $3}' "$work/t" >> "$work/aria2"
  checked "$work/aria" aria2c
done
# m FILE FIELD: the median; spread FILE FIELD: "lowest-highest".
m() { cut -d' ' -f"$2" "$work/$1" | median; }
spread() { cut -d' ' -f"$2" "$work/$1" | sort -n | sed -n '1p;$p' | paste -sd-; }
echo "runs: $runs each side, alternated; medians of wall and CPU (user + system) seconds, lowest-highest in brackets"
awk -v ow="$(m ours 1)" -v oc="$(m ours 2)" -v aw="$(m aria2 1)" -v ac="$(m aria2 2)" \
  -v ows="$(spread ours 1)" -v ocs="$(spread ours 2)" -v aws="$(spread aria2 1)" -v acs="$(spread aria2 2)" 'BEGIN {
  printf "import %.2f s [%s] wall, %.2f s [%s] CPU; aria2c -j 16 %.2f s [%s] wall, %.2f s [%s] CPU\n",
    ow, ows, oc, ocs, aw, aws, ac, acs
  printf "  wall %.2fx of aria2c (goal 1.0x), CPU %.2fx (goal 1.5x)\n", ow / aw, oc / ac }'
