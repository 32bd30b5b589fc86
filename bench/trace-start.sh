#!/bin/sh
# SPDX-License-Identifier: MIT
#
# What starting the port trace leaves between the trace's first lines: the
# gaps from line 1 to 2, 2 to 3 and 3 to 4 of 41 traced complete runs, from
# one run of BM_TraceStart, each gap's median and its 10th to 90th
# percentile. Given a second build tree (an earlier version, say), its
# program's runs alternate with the first's in the same benchmark run, and
# the figures of both are shown side by side.
# Usage: bench/trace-start.sh [build tree [second build tree]]
set -eu
. "$(dirname "$0")/common.sh"
second=${2:-}

# gap PREFIX FIRST LAST: one gap's figures, from $results.
gap() {
  median=$(echo "$results" | figure "BM_TraceStart/" "${1}gap_${2}_${3}_ns_median")
  low=$(echo "$results" | figure "BM_TraceStart/" "${1}gap_${2}_${3}_ns_p10")
  high=$(echo "$results" | figure "BM_TraceStart/" "${1}gap_${2}_${3}_ns_p90")
  printf '%.0f ns (%.0f to %.0f ns)' "$median" "$low" "$high"
}

machine
results=$(benchmark_results '^BM_TraceStart/' QUORVIN_BENCH_SECOND_TREE="$second")
echo "The trace's first gaps, 41 traced runs each, median (10th to 90th percentile):"
if [ -n "$second" ]; then
  printf '  %-12s  %-26s  %s\n' "" "$tree" "$second"
else
  printf '  %-12s  %s\n' "" "$tree"
fi
for first in 1 2 3; do
  last=$((first + 1))
  if [ -n "$second" ]; then
    printf '  %-12s  %-26s  %s\n' "line $first to $last" "$(gap "" $first $last)" \
      "$(gap second_ $first $last)"
  else
    printf '  %-12s  %s\n' "line $first to $last" "$(gap "" $first $last)"
  fi
done
