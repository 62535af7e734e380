#!/usr/bin/env bash
# How fast the real Update window's list fills once the answer is in: 800
# official versions (goal 100 ms) and a catalogue of 10,000 records drawn
# within one frame (goal 16 ms), from the answer's arrival to the first whole
# frame, from the development server in process, under Xvfb. The window's
# loads (all rows in one toolkit call) alternate in one run with the same
# lists written a row at a time from a worker; medians of RUNS runs each
# (a row at a time, the catalogue takes seconds a run).
source "$(dirname "$0")/common.sh"
build_bench bench_update_lists
runs=${RUNS:-3}

xvfb=""
trap 'kill $xvfb 2>/dev/null || true' EXIT
bench_display

out=$(mktemp)
build-bench/tools/bench/bench_update_lists "$runs" 2>/dev/null > "$out"
echo "runs: $runs each, medians (drawn: lowest to highest); from the answer's arrival to the first whole frame; CPU time of the whole process over the same span"
for list in official catalogue; do
  for side in batched row_by_row; do
    lines=$(awk -v s="$side" -v l="$list" '$1 == s && $2 == l' "$out")
    [ -n "$lines" ] || { echo "no figures for $side $list" >&2; exit 1; }
    rows=$(echo "$lines" | awk '{print $3}' | sort -u)
    filled=$(echo "$lines" | awk '{print $4}' | median)
    drawn=$(echo "$lines" | awk '{print $5}' | median)
    low=$(echo "$lines" | awk '{print $5}' | sort -n | head -1)
    high=$(echo "$lines" | awk '{print $5}' | sort -n | tail -1)
    cpu=$(echo "$lines" | awk '{print $6}' | median)
    printf '%-9s %5s rows, %-10s: filled %7.1f ms, drawn %7.1f ms (%.1f to %.1f), CPU %7.1f ms\n' "$list" "$rows" "$side" "$filled" "$drawn" "$low" "$high" "$cpu"
  done
done
rm -f "$out"
