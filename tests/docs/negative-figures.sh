#!/bin/sh
# SPDX-License-Identifier: MIT
#
# The performance page's examples on a benchmark whose every figure is below
# zero: the page compares the form of what the bench scripts print, and an
# overshoot or the difference of two times can be negative on a loaded
# machine. The stand-in for quorvin-bench runs the build's and negates each
# number of its results but the counts of iterations and repetitions.
# Usage: negative-figures.sh BUILD_TREE SOURCE_TREE CHECKER_ARGUMENT...
set -eu
build=$1
source=$2
shift 2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir "$tree/bin"
grep "^CMAKE_BUILD_TYPE:" "$build/CMakeCache.txt" >"$tree/CMakeCache.txt"
cat >"$tree/bin/quorvin-bench" <<SCRIPT
#!/bin/sh
"$build/bin/quorvin-bench" "\$@" | python3 -c '
import json, sys
results = json.load(sys.stdin)
for row in results.get("benchmarks", []):
    for name, value in row.items():
        if isinstance(value, (int, float)) and not isinstance(value, bool) and name not in (
                "iterations", "repetitions", "repetition_index", "threads", "family_index",
                "per_family_instance_index"):
            row[name] = -abs(value) or -1
json.dump(results, sys.stdout)
'
SCRIPT
chmod +x "$tree/bin/quorvin-bench"
"$@" --build "$tree" --source "$source" "$source/doc/performance.md"
