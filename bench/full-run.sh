#!/bin/sh
# A complete run of the program on the simulated programmer, 20 times traced
# and 20 times not, against the 135.042 ms of waits it must make: the span of
# its port traffic (from the trace) and the whole process (start to exit).
# Usage: bench/full-run.sh [build tree]
set -eu
. "$(dirname "$0")/common.sh"

machine
traced=$(benchmark_csv '^BM_FullRun/traced:1/')
untraced=$(benchmark_csv '^BM_FullRun/traced:0/')
span_median=$(echo "$traced" | figure BM_FullRun span_ratio_median)
span_worst=$(echo "$traced" | figure BM_FullRun span_ratio_max)
process_median=$(echo "$untraced" | figure BM_FullRun process_ratio_median)
process_worst=$(echo "$untraced" | figure BM_FullRun process_ratio_max)
outside=$(echo "$traced" | figure BM_FullRun outside_traffic_ms_median)
echo "A complete run, 20 runs each, against 135.042 ms of waits:"
printf '  first to last port access, traced: %.4f median, %.4f worst\n' "$span_median" "$span_worst"
printf '  whole process, start to exit, untraced: %.3f median, %.3f worst\n' \
  "$process_median" "$process_worst"
printf '  the process around its port traffic (start, loading, exit), traced: %.1f ms median\n' \
  "$outside"
