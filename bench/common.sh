# Shared by the bench/ scripts: the build tree, the benchmark program, the
# machine a figure was measured on, and one figure from the benchmark's CSV.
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

# benchmark_csv FILTER [ENV...]: the CSV of the benchmarks FILTER selects, run
# under env with ENV. Each filter must select benchmarks with the same
# counters (the CSV has one header).
benchmark_csv() {
  filter=$1
  shift
  env "$@" "$bench" --benchmark_filter="$filter" --benchmark_format=csv 2>/dev/null
}

# figure NAME COLUMN: from CSV on standard input, the COLUMN of the row whose
# name starts with NAME. A benchmark that gave no figure (it failed, or the
# column is empty) fails, saying why: a script never prints a figure it did
# not measure.
figure() {
  awk -F, -v name="\"$1" -v shown="$(printf '%s' "$1" | tr -d '"')" -v column="$2" '
    NR == 1 { for (i = 1; i <= NF; ++i) { h = $i; gsub(/"/, "", h); at[h] = i } next }
    index($0, name) == 1 {
      found = 1
      if ((column in at) && $(at[column]) != "") { print $(at[column]); exit }
      why = ("error_message" in at) ? $(at["error_message"]) : ""
      gsub(/"/, "", why)
      printf "%s: %s gave no %s%s\n", script, shown, column, why != "" ? ": " why : "" > "/dev/stderr"
      exit 1
    }
    END { if (!found) { printf "%s: no benchmark %s\n", script, shown > "/dev/stderr"; exit 1 } }
  ' script="$(basename "$0")"
}

# median: of the numbers on standard input, one a line.
median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'
}
