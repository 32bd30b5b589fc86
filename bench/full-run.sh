#!/bin/sh
# SPDX-License-Identifier: MIT
#
# A complete run of the program on the simulated programmer, 20 times traced
# and 20 times not in one benchmark run (or as many times each as
# QUORVIN_BENCH_ITERATIONS says), against the 135.042 ms of waits it must
# make: the span of its port traffic (from the trace) and the whole process
# (start to exit).
# Usage: bench/full-run.sh [build tree]
set -eu
. "$(dirname "$0")/common.sh"

machine
results=$(benchmark_results '^BM_FullRun/')
span_median=$(echo "$results" | figure BM_FullRun/traced:1/ span_ratio_median)
span_worst=$(echo "$results" | figure BM_FullRun/traced:1/ span_ratio_max)
untraced_median=$(echo "$results" | figure BM_FullRun/traced:0/ process_ratio_median)
untraced_worst=$(echo "$results" | figure BM_FullRun/traced:0/ process_ratio_max)
traced_median=$(echo "$results" | figure BM_FullRun/traced:1/ process_ratio_median)
traced_worst=$(echo "$results" | figure BM_FullRun/traced:1/ process_ratio_max)
outside=$(echo "$results" | figure BM_FullRun/traced:1/ outside_traffic_ms_median)
runs=$(echo "$results" | figure BM_FullRun/traced:1/ iterations)
echo "A complete run, $runs runs each, against 135.042 ms of waits:"
printf '  whole process, start to exit, untraced: %.3f median, %.3f worst\n' \
  "$untraced_median" "$untraced_worst"
printf '  whole process, start to exit, traced:   %.3f median, %.3f worst\n' \
  "$traced_median" "$traced_worst"
printf '  traced / untraced, whole process: %.3f\n' \
  "$(awk -v t="$traced_median" -v u="$untraced_median" 'BEGIN { printf "%.3f", t / u }')"
printf '  first to last port access, traced: %.4f median, %.4f worst\n' "$span_median" "$span_worst"
printf '  the process around its port traffic (start, loading, exit), traced: %.1f ms median\n' \
  "$outside"
