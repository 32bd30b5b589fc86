#!/bin/sh
# The trace library on a complete run's trace (2370 lines), each stage
# including reading the text.
# Usage: bench/trace-library.sh [build tree]
set -eu
. "$(dirname "$0")/common.sh"

machine
csv=$(benchmark_csv '^BM_Trace')
echo "The trace library on a complete run's trace:"
printf '  %-40s %10s %9s %18s\n' "stage" "per trace" "per line" "traces per second"
stage=0
for name in "reading it" "decoding it to chip commands" "checking it against the complete run" \
            "writing the pin view's VCD"; do
  row="BM_Trace/stage:$stage\""
  printf '  %-40s %7.0f us %6.0f ns %18.0f\n' "$name" \
    "$(echo "$csv" | figure "$row" real_time)" \
    "$(echo "$csv" | figure "$row" seconds_per_line | awk '{ printf "%.1f", $1 * 1e9 }')" \
    "$(echo "$csv" | figure "$row" traces_per_second)"
  stage=$((stage + 1))
done
