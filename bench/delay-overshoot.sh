#!/bin/sh
# SPDX-License-Identifier: MIT
#
# How far Delay(1), Delay(10) and Delay(20000) run past their length, through
# the driver on the simulated programmer's library.
# Usage: bench/delay-overshoot.sh [build tree]
set -eu
. "$(dirname "$0")/common.sh"

machine
results=$(benchmark_results '^BM_DelayOvershoot')
lines=""
for us in 1 10 20000; do
  row="BM_DelayOvershoot/$us\""
  [ "$us" = 20000 ] && row="BM_DelayOvershoot/$us/"
  median=$(echo "$results" | figure "$row" overshoot_median_ns)
  low=$(echo "$results" | figure "$row" overshoot_p10_ns)
  high=$(echo "$results" | figure "$row" overshoot_p90_ns)
  lines="$lines$(printf '  Delay(%s): %.0f ns (%.0f to %.0f ns)' "$us" "$median" "$low" "$high")
"
done
echo "Delay overshoot, median (10th to 90th percentile):"
printf '%s' "$lines"
