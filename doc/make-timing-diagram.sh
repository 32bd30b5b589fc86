#!/usr/bin/env bash
# Draws the timing diagrams of doc/simulator.md from a real trace of the
# simulated programmer: one write cycle (the address shift, the parallel byte, the
# strobe) and one read cycle (the address shift, the load pulse, the eight
# samples). quorvin-trace writes each as WaveDrom WaveJSON, one step per port
# access, and wavedrom-cli draws it as SVG.
#
#   doc/make-timing-diagram.sh [BUILD_TREE]      (default: build/default)
#
# Needs a built tree (cmake --workflow --preset test), python3, and
# wavedrom-cli (npm install wavedrom-cli): on PATH, or named by WAVEDROM_CLI.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
tree="${1:-$root/build/default}"
bin="$tree/bin"
wavedrom="${WAVEDROM_CLI:-wavedrom-cli}"
if ! command -v "$wavedrom" >/dev/null 2>&1; then
  echo "make-timing-diagram: wavedrom-cli not found; npm install wavedrom-cli, then put it on PATH or set WAVEDROM_CLI" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A complete run on the simulated programmer, its trace kept and decoded; the
# pause takes the end of input. The program runs as a copy laid out as
# installed, with the simulator where the installed one finds the parallel
# port's library: whatever the tree's RUNPATH or RPATH, no real port is driven.
trace_run() {
  mkdir -p "$work/bin" "$work/lib/quorvin"
  cp "$bin/quorvin-probe" "$work/bin/quorvin-probe"
  cp "$tree/lib/quorvin/sim/libio.so" "$work/lib/quorvin/libio.so"
  QUORVIN_TRACE="$work/run.trace" "$work/bin/quorvin-probe" </dev/null >/dev/null
  "$bin/quorvin-trace" decode "$work/run.trace" >"$work/decoded.txt"
}

# The trace lines of the first cycle whose decoded text is $1: from its own
# line to the line before the next cycle's. (A wait within a command is listed
# after the command's cycles, so the next cycle is the nearest by line.)
cycle_lines() {
  awk -v cycle="$1" '
    { text = $5; for (i = 6; i <= NF; ++i) text = text " " $i }
    !first && text == cycle { first = $4 }
    $5 == "write" || $5 == "read" { lines[NR] = $4 }
    END {
      for (i in lines) if (lines[i] > first && (!next_line || lines[i] < next_line)) next_line = lines[i]
      if (!first || !next_line) exit 1
      print first, next_line - 1
    }
  ' "$work/decoded.txt"
}

# Nanoseconds after the first access of trace line $1.
line_time() {
  awk -v line="$1" 'NR == 1 { first = $1 } NR == line { print $1 - first; exit }' "$work/run.trace"
}

# Writes WaveJSON of trace lines $2 to $3 to $1.
window() {
  "$bin/quorvin-trace" wavejson "$work/run.trace" \
    --from "$(line_time "$2")" --to "$(line_time "$3")" -o "$1"
}

# Whether the first cycle decoded as $1 spans the $2 trace lines the driver
# makes it of. Where the scheduler took the processor within a cycle, decode
# puts the cycle's bounds at that wait, and the run is no good for a picture.
# (Decode counts the last access of a read, the read clock's fall after the
# eighth sample, as the next cycle's first: one line less is whole too.)
cycle_whole() {
  local first last
  read -r first last < <(cycle_lines "$1") &&
    [ $((last - first + 1)) -le "$2" ] && [ $((last - first + 2)) -ge "$2" ]
}

# A write cycle: parallel mode cleared, 24 address bits of three accesses
# each, the address lines cleared, then parallel mode, the byte, the strobe
# set and cleared, parallel mode cleared. A read cycle: the same address
# shift, then parallel mode cleared, the load pulse in four accesses and
# eight samples of three.
write_cycle="write 0x02AAA <- 0x55" write_lines=79
read_cycle="read 0x00000 -> 0xDA" read_lines=103
for attempt in 1 2 3 4 5 6 7 8; do
  trace_run
  if cycle_whole "$write_cycle" "$write_lines" && cycle_whole "$read_cycle" "$read_lines"; then
    break
  fi
  if [ "$attempt" -eq 8 ]; then
    echo "make-timing-diagram: in eight runs the cycles drawn had a wait within them, or were not found" >&2
    exit 1
  fi
done

# draw NAME TITLE LINES FIRST_LINES LAST_LINES: of the cycle's LINES trace
# lines the first ones and the last ones, the middle of the 24-bit shift left
# out (a gap in every signal).
draw() {
  local name="$1" title="$2" lines="$3" head_lines="$4" tail_lines="$5" first last
  read -r first last < <(cycle_lines "$title")
  last=$((first + lines - 1))
  window "$work/head.json" "$first" $((first + head_lines - 1))
  window "$work/tail.json" $((last - tail_lines + 1)) "$last"
  python3 - "$work/head.json" "$work/tail.json" "$title" "$first" "$last" \
    >"$work/$name.json" <<'PYTHON'
import json
import sys

head, tail = (json.load(open(path)) for path in sys.argv[1:3])
title, first, last = sys.argv[3:6]

def last_level(wave):
    return [step for step in wave if step not in ".|"][-1]


for before, after in zip(head["signal"], tail["signal"]):
    # A gap step ("|"), then the tail, which gives every level again in its
    # first step: where that level is the one before the gap, the step only
    # keeps it ("."), as a new one would draw an edge.
    data = after.get("data", [])
    same = after["wave"][0] == last_level(before["wave"]) and (
        after["wave"][0] != "=" or data[0] == before["data"][-1])
    if same:
        after["wave"] = "." + after["wave"][1:]
        data = data[1:]
    before["wave"] += "|" + after["wave"]
    if "data" in before:
        before["data"] += data
head["head"] = {"text": title}
head["foot"] = {"text": "trace lines %s to %s of a simulated run, one step per port access; "
                        "the middle of the address shift left out" % (first, last)}
json.dump(head, sys.stdout, indent=1)
PYTHON
  "$wavedrom" -i "$work/$name.json" -s "$root/doc/$name.svg"
  echo "doc/$name.svg: $title, trace lines $first to $last"
}

# A write whose strobe rises and falls in it (the first write of a run finds
# the strobe already set), of a byte that drives the clock lines: in parallel
# mode they clock nothing. The cycle begins with parallel mode cleared and
# three accesses a bit; it ends with the byte, the strobe and parallel mode
# cleared.
draw timing-write-cycle "$write_cycle" "$write_lines" 10 13
# A read with both levels in its samples: the last two address bits, then the
# load pulse and eight samples, each a status read and a shift pulse.
draw timing-read-cycle "$read_cycle" "$read_lines" 10 37
