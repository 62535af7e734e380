#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs
# each for SECONDS (default 20) over its seeds. A crash or a broken property
# fails the run; the input that caused it is kept in build-fuzz/crashes/.
# Usage: tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
bash tools/setup.sh fuzz
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DBRISKLET_FUZZ=ON
cmake --build build-fuzz --target brisklet_fuzz

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p build-fuzz/crashes
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  corpus=build-fuzz/corpus/$name  # what the fuzzer learns; the seeds stay as committed
  mkdir -p "$corpus"
  echo "== $name: $seconds s"
  "build-fuzz/fuzz/${name}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/crashes/$name-" "$corpus" "fuzz/seeds/$name"
done
