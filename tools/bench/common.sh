# Sourced by the benchmark scripts. Sets $root and enters it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"

# build_bench TARGET...: installs what is missing and builds the targets in
# one Release build, build-bench/.
build_bench() {
  bash tools/setup.sh >/dev/null
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-bench -j2 --target "$@" >/dev/null
}

# bench_display [WORK]: a display for the windows, Xvfb where there is none
# ($xvfb then holds its pid), and with WORK a private runtime folder below it.
bench_display() {
  if [ -z "${DISPLAY:-}" ]; then
    source "$root/tools/xvfb.sh"
    start_xvfb
  fi
  if [ -n "${1:-}" ]; then
    export XDG_RUNTIME_DIR=$1/xdg
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
  fi
}

# start_dev_server FOLDER [DELAY_MS]: serves FOLDER on a free port of
# 127.0.0.1, every answer DELAY_MS late; sets $server to its pid and $base to
# its address.
start_dev_server() {
  local announced
  announced=$(mktemp)
  build-bench/tools/dev_server/brisklet_dev_server "$1" 0 "${2:-0}" > "$announced" &
  server=$!
  for _ in $(seq 50); do grep -q serving "$announced" && break; sleep 0.1; done
  base=$(sed -n 's/.* on \(http[^ ]*\)$/\1/p' "$announced")
  rm -f "$announced"
}

# median: the median of the numbers on standard input, one a line.
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
