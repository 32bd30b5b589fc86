#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
#
# Draws the timing diagrams of doc/simulator.md from a real trace of the simulated
# programmer: one write cycle (the address shift, the parallel byte, the
# strobe) and one read cycle (the address shift, the load pulse, the
# samples). quorvin-trace writes pieces of each as WaveDrom WaveJSON, one step
# per port access; they are joined with a gap ("|") where steps are left
# out, the rows that never change are named in the foot instead of drawn,
# and wavedrom-cli draws the result as SVG in its narrow skin at twice its
# step: a byte's label fits one step, and some 18 steps fit a page's width.
#
#   doc/make-timing-diagram.sh [BUILD_TREE]      (default: build/default)
#
# The test docs.timing-diagrams runs a copy of doc/ and compares what it draws
# with the committed images.
#
# Needs a built tree (cmake --workflow --preset test), python3, and
# wavedrom-cli (npm install -g wavedrom-cli@3.2.0, the version the committed
# images are drawn with): on PATH, or named by WAVEDROM_CLI.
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

# The number and the first trace line of the first cycle decoded as $1, and
# the first line of the cycle after it: "7 13 92".
cycle_lines() {
  awk -v cycle="$1" '
    {
      for (i = 5; i <= NF; ++i) if ($i == "cycle") break
      if (i > NF) next
      number = $(i + 1); sub(":", "", number)
      text = $(i + 2); for (j = i + 3; j <= NF; ++j) text = text " " $j
      if (found && !next_line) next_line = $4
      if (!found && text == cycle) { found = number; first = $4 }
    }
    END { if (!found || !next_line) exit 1; print found, first, next_line }
  ' "$work/decoded.txt"
}

# Whether the first cycle decoded as $1 spans the $2 trace lines the driver
# makes it of, so that the pieces drawn are the ones named below.
cycle_whole() {
  local number first next_line
  read -r number first next_line < <(cycle_lines "$1") && [ $((next_line - first)) -eq "$2" ]
}

# The write of 0x55: parallel mode cleared, 24 address bits of three accesses
# each, the address lines cleared, then parallel mode, the byte, the strobe
# set and cleared, parallel mode cleared (79 lines). The read of offset 0:
# the same address shift, then parallel mode cleared, the load pulse in four
# accesses and eight samples of three (103 lines).
write_cycle="write 0x02AAA <- 0x55" write_lines=79
read_cycle="read 0x00000 -> 0xDA" read_lines=103
trace_run
if ! cycle_whole "$write_cycle" "$write_lines" || ! cycle_whole "$read_cycle" "$read_lines"; then
  echo "make-timing-diagram: the cycles drawn were not found whole in the run" >&2
  exit 1
fi

# draw NAME TITLE PIECE...: each PIECE "A-B" the cycle's lines A to B,
# counting its first line as 1; a gap between pieces.
draw() {
  local name="$1" title="$2" number first next_line piece from to
  shift 2
  read -r number first next_line < <(cycle_lines "$title")
  local files=()
  for piece in "$@"; do
    from=$((first + ${piece%-*} - 1))
    to=$((first + ${piece#*-} - 1))
    "$bin/quorvin-trace" wavejson "$work/run.trace" --lines "$from-$to" -o "$work/$name-$from.json"
    files+=("$work/$name-$from.json")
  done
  python3 - "$title" "$number" "$first" "$to" "${files[@]}" >"$work/$name.json" <<'PYTHON'
import json
import sys

title, number, first, last = sys.argv[1:5]
pieces = [json.load(open(path)) for path in sys.argv[5:]]


def levels(signal):
    '''Each step's level (a label for a byte), '.' and '|' resolved.'''
    shown, labels, level = [], iter(signal.get("data", [])), None
    for step in signal["wave"]:
        if step == "=":
            level = next(labels)
        elif step not in ".|":
            level = step
        shown.append(level)
    return shown


# Every piece gives each level again in its first step; after a gap ("|")
# a level that is the one before it is only kept ("."), since a new one
# would draw an edge.
rows = []
for index, base in enumerate(pieces[0]["signal"]):
    wave, data, before = "", [], None
    for number_of_piece, piece in enumerate(pieces):
        signal = piece["signal"][index]
        for step, level in zip(signal["wave"], levels(signal)):
            if step == "|":
                continue
            if level == before:
                wave += "."
            elif step == "=":
                wave += "="
                data.append(level)
            else:
                wave += step
            before = level
        if number_of_piece + 1 < len(pieces):
            wave += "|"
    rows.append({"name": base["name"], "wave": wave, "data": data, "levels": before})

# A row that never changes in the window tells nothing by its drawing: it is
# named once, in the foot.
drawn, held = [], []
for row in rows:
    changes = [step for step in row["wave"] if step not in ".|"]
    if len(changes) <= 1:
        held.append("%s %s" % (row["name"], row["levels"]))
        continue
    signal = {"name": row["name"], "wave": row["wave"]}
    if row["data"]:
        signal["data"] = row["data"]
    drawn.append(signal)

diagram = {
    "signal": drawn,
    # Head and foot no wider than the steps, or they are cut off.
    "head": {"text": "cycle %s: %s, lines %s-%s" % (number, title, first, last)},
    "foot": {"text": "held: " + ", ".join(held)},
    # The default width of a step, in the narrow skin's lines: a byte's
    # label fits a step of its own, where the data row changes at every
    # access, and some 18 steps fit the width of a page.
    "config": {"hscale": 2, "skin": "narrow"},
}
json.dump(diagram, sys.stdout, indent=1)
PYTHON
  "$wavedrom" -i "$work/$name.json" -s "$root/doc/$name.svg"
  echo "doc/$name.svg: cycle $number, $title, trace lines $first to $to"
}

# A write whose strobe rises and falls in it (the first write of a run finds
# the strobe already set), of a byte that drives the clock lines: in parallel
# mode they clock nothing. Its first address bit, then the last one and the
# byte with its strobe.
draw timing-write-cycle "$write_cycle" 1-4 71-79
# A read with both levels in its samples: the last address bit, the load
# pulse and the first sample, then the last sample.
draw timing-read-cycle "$read_cycle" 71-82 101-103
