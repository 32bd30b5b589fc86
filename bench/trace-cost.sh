#!/bin/sh
# SPDX-License-Identifier: MIT
#
# The cost of one ModifyPort through the driver and the simulated library,
# with the port trace off and on, from one run of BM_ModifyPort: both rows
# measured side by side on the same machine, the ratio taken between them.
# Usage: bench/trace-cost.sh [build tree]
set -eu
. "$(dirname "$0")/common.sh"

machine
results=$(benchmark_results '^BM_ModifyPort/')
untraced=$(echo "$results" | figure BM_ModifyPort/traced:0/ ns_per_call_median)
traced=$(echo "$results" | figure BM_ModifyPort/traced:1/ ns_per_call_median)
batches=$(echo "$results" | figure BM_ModifyPort/traced:1/ iterations)
echo "One ModifyPort, median of $batches batches each, in one benchmark run:"
printf '  untraced: %.0f ns\n' "$untraced"
printf '  traced:   %.0f ns\n' "$traced"
printf '  traced / untraced: %s\n' "$(awk -v t="$traced" -v u="$untraced" 'BEGIN { printf "%.2f", t / u }')"
