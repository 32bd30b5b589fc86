# SPDX-License-Identifier: MIT
#
# Shared by the bench/ scripts: the build tree, the benchmark program, the
# machine a figure was measured on, and one figure from the benchmark's results.
# Sourced with the build tree as $1 (default build/default).

tree=${1:-build/default}
bench="$tree/bin/quorvin-bench"
if [ ! -x "$bench" ]; then
  echo "$(basename "$0"): $bench not found: build the tree (cmake --workflow --preset test) with Google Benchmark installed (Debian: libbenchmark-dev)" >&2
  exit 1
fi

# One line that says which machine, how loaded, and which build: an absolute
# figure means little without it.
machine() {
  model=$(sed -n 's/^model name[^:]*: *//p' /proc/cpuinfo 2>/dev/null | head -n 1)
  build=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$tree/CMakeCache.txt" 2>/dev/null)
  echo "Machine: $(nproc) cores (${model:-unknown processor}), load average $(cut -d ' ' -f 1 /proc/loadavg); ${build:-unknown} build, simulated programmer"
}

# benchmark_results FILTER [ENV...]: the results (JSON) of the benchmarks
# FILTER selects, all in one run of the benchmark, under env with ENV.
benchmark_results() {
  filter=$1
  shift
  env "$@" "$bench" --benchmark_filter="$filter" --benchmark_format=json 2>/dev/null
}

# figure NAME FIELD: from results on standard input, the FIELD (a time such as
# real_time, or a counter) of the row whose name starts with NAME (a trailing
# " ends the name there). A benchmark that gave no figure (it failed, or has
# no such field) fails, saying why: a script never prints a figure it did not
# measure.
figure() {
  python3 -c '
import json, sys
script, name, field = sys.argv[1:]
shown = name.replace("\"", "")
for row in json.load(sys.stdin).get("benchmarks", []):
    if not ("\"" + row["name"] + "\"").startswith("\"" + name):
        continue
    if field in row and not row.get("error_occurred"):
        print(row[field])
        sys.exit(0)
    why = row.get("error_message", "")
    sys.exit("%s: %s gave no %s%s" % (script, shown, field, ": " + why if why else ""))
sys.exit("%s: no benchmark %s" % (script, shown))
' "$(basename "$0")" "$1" "$2"
}
