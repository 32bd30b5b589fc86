#!/bin/sh
# The cost of one ModifyPort through the driver and the simulated library,
# with the port trace off and on, measured in turns so that both see the same
# machine. Usage: bench/trace-cost.sh [build tree] [rounds]
set -eu
tree=${1:-build/default}
rounds=${2:-5}
bench="$tree/bin/quorvin-bench"
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT

measure() {
  "$@" "$bench" --benchmark_filter='^BM_ModifyPort' --benchmark_format=csv 2>/dev/null |
    awk -F, '/^"BM_ModifyPort/ { print $3 }'
}

untraced=""
traced=""
i=0
while [ "$i" -lt "$rounds" ]; do
  untraced="$untraced $(measure env -u QUORVIN_TRACE)"
  traced="$traced $(measure env QUORVIN_TRACE="$trace")"
  i=$((i + 1))
done

median() { printf '%s\n' $1 | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "ModifyPort, ns per call (median of $rounds rounds):"
echo "  untraced: $(median "$untraced")"
echo "  traced:   $(median "$traced")"
