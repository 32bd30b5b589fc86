#!/bin/sh
# How far Delay(1), Delay(10) and Delay(20000) run past their length, through
# the driver on the simulated programmer's library.
# Usage: bench/delay-overshoot.sh [build tree]
set -eu
. "$(dirname "$0")/common.sh"

machine
csv=$(benchmark_csv '^BM_DelayOvershoot')
echo "Delay overshoot, median (10th-90th percentile):"
for us in 1 10 20000; do
  row="BM_DelayOvershoot/$us\""
  [ "$us" = 20000 ] && row="BM_DelayOvershoot/$us/"
  printf '  Delay(%s): %.0f ns (%.0f-%.0f ns)\n' "$us" \
    "$(echo "$csv" | figure "$row" overshoot_median_ns)" \
    "$(echo "$csv" | figure "$row" overshoot_p10_ns)" \
    "$(echo "$csv" | figure "$row" overshoot_p90_ns)"
done
