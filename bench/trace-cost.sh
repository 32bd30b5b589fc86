#!/bin/sh
# The cost of one ModifyPort through the driver and the simulated library,
# with the port trace off and on, measured in turns so that both see the same
# machine; the ratio is taken within each round.
# Usage: bench/trace-cost.sh [build tree] [rounds]
set -eu
. "$(dirname "$0")/common.sh"
rounds=${2:-5}
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT

measure() {
  benchmark_csv '^BM_ModifyPort' "$@" | figure BM_ModifyPort real_time
}

machine
untraced=""
traced=""
ratios=""
i=0
while [ "$i" -lt "$rounds" ]; do
  u=$(measure -u QUORVIN_TRACE)
  t=$(measure QUORVIN_TRACE="$trace")
  untraced="$untraced $u"
  traced="$traced $t"
  ratios="$ratios $(awk -v t="$t" -v u="$u" 'BEGIN { printf "%.2f", t / u }')"
  i=$((i + 1))
done

echo "One ModifyPort, median of $rounds rounds:"
printf '  untraced: %.0f ns\n' "$(printf '%s\n' $untraced | median)"
printf '  traced:   %.0f ns\n' "$(printf '%s\n' $traced | median)"
printf '  traced / untraced: %s\n' "$(printf '%s\n' $ratios | median)"
