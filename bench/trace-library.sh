#!/bin/sh
# SPDX-License-Identifier: MIT
#
# The trace library on a complete run's trace (2370 lines), each stage
# including reading the text.
# Usage: bench/trace-library.sh [build tree]
set -eu
. "$(dirname "$0")/common.sh"

machine
results=$(benchmark_results '^BM_Trace')
rows=""
stage=0
for name in "reading it" "decoding it to chip commands" "checking it against the complete run" \
            "writing the pin view's VCD"; do
  row="BM_Trace/stage:$stage\""
  per_trace=$(echo "$results" | figure "$row" real_time)
  per_line=$(echo "$results" | figure "$row" seconds_per_line)
  rate=$(echo "$results" | figure "$row" traces_per_second)
  rows="$rows$(printf '  %-40s %7.0f us %6.0f ns %18.0f' "$name" "$per_trace" \
    "$(awk -v s="$per_line" 'BEGIN { printf "%.1f", s * 1e9 }')" "$rate")
"
  stage=$((stage + 1))
done
echo "The trace library on a complete run's trace:"
printf '  %-40s %10s %9s %18s\n' "stage" "per trace" "per line" "traces per second"
printf '%s' "$rows"
