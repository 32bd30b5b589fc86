#!/bin/sh
# SPDX-License-Identifier: MIT
#
# The live image booted in emulated PCs, side by side, each from a copy of
# the image: as a USB stick under SeaBIOS, OVMF and OVMF with Secure Boot on,
# with other parallel ports, none, a full stick, and as a CD. Each case's
# console must show the steps it expects (the port, the report with the
# line that no chip answered, the check's verdict), and the run's folder read
# back from the copy with mtools must hold the report and a trace that
# quorvin-trace check passes on the host.
#
# The screens doc/live-usb.md shows are those of the Secure Boot and the
# no-port cases.
#
# Usage: run-suite.sh <work folder> <image> <qemu> <quorvin-trace> <mtools folder>
#                     <ovmf folder> <page>
set -eu
work=$1
image=$2
qemu=$3
trace_tool=$4
mtools=$5
ovmf=$6
page=$7
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work" && mkdir -p "$work"
cd "$work"

# case, firmware, medium, ports. The first PC has ports at 0x278 and 0x378,
# which the kernel lists in that order: the stick must take 0x378.
cases="seabios bios stick 0x378,0x278
ovmf uefi stick 0x378
secure-boot secure-boot stick 0x378
only-0x278 bios stick 0x278
no-port bios stick none
full-stick bios stick 0x378
cd bios cd 0x378"

# The byte offset of the image's third partition, the runs' one, from its
# MBR entry: its first sector, little-endian, 8 bytes into the entry.
lba=$(od -A n -t u4 -j $((446 + 2 * 16 + 8)) -N 4 "$image" | tr -d ' ')
data="@@$((lba * 512))"

# A stick whose QUORVIN partition has no room left: a file takes it all.
prepare_full_stick() {
  free=$("$mtools/mdir" -i "$1$data" :: | sed -n 's/ bytes free//p' | tr -d ' ')
  head -c "$free" /dev/zero >filler
  "$mtools/mcopy" -i "$1$data" filler ::/FILLER
}

# Each case boots from its own copy; the seabios stick boots twice, the
# second time after the first has saved its run. All cases run at once.
while read -r name firmware medium ports; do
  cp "$image" "$name.img"
  [ "$name" = full-stick ] && prepare_full_stick "$name.img"
  (
    boot() {
      status=0
      sh "$here/boot.sh" "$qemu" "$ovmf" "$firmware" "$medium" "$(echo "$ports" | tr , ' ')" \
        "$name.img" "$1" >"$1.qemu" 2>&1 || status=$?
      echo $status >"$1.status"
    }
    boot "$name.console"
    if [ "$name" = seabios ]; then
      "$mtools/mcopy" -s -i "$name.img$data" ::/run-001 "first-boot-run-001"
      boot "$name.second-console"
    fi
  ) &
done <<CASES
$cases
CASES
wait

failures=0
fail() {
  echo "FAILED: $case: $*"
  failures=$((failures + 1))
}

# shows <console> <text>...: each text on a line of the console.
shows() {
  console=$1
  shift
  for text in "$@"; do
    tr -d '\r' <"$console" | grep -a -q -F -- "$text" || fail "the console shows no line with \"$text\""
  done
}

# saved <image> <run>: the run's folder as the stick holds it, in saved-<run>/.
saved() {
  rm -rf "saved-$1-$2"
  "$mtools/mcopy" -s -i "$1.img$data" "::/$2" "saved-$1-$2" 2>/dev/null ||
    fail "the stick holds no folder $2"
}

# as_the_page_shows <block> <console>: the page's <block>-th screen.
as_the_page_shows() {
  said=$(awk -v block="$1" -f "$here/page-screen.awk" "$page" "$2") ||
    fail "$(basename "$page"): $said"
}

# a_saved_run <run>: its report, and a trace that passes quorvin-trace check.
a_saved_run() {
  saved "$case" "$1"
  dir=saved-$case-$1
  [ -d "$dir" ] || return 0
  grep -q '^#1: \[00\]=0x' "$dir/report.txt" 2>/dev/null || fail "$1/report.txt holds no report"
  said=$("$trace_tool" check "$dir/port.trace" 2>&1) ||
    fail "$1/port.trace does not pass quorvin-trace check: $said"
}

report="#1: [00]=0x"
no_chip="quorvin-probe: no chip answered"
verdict="port.trace: the complete run: 2320 writes, 50 reads, every cycle and wait as expected"

for case in $(echo "$cases" | cut -d ' ' -f 1); do
  console=$case.console
  before=$failures
  status=$(cat "$case.console.status")
  if [ "$status" != 0 ] || ! tr -d '\r' <"$console" | grep -a -q '^Power: off'; then
    fail "the PC did not power off by itself within the time limit (qemu's status $status)"
    echo "--- $case: the last lines of its console, then qemu's output:"
    tr -d '\r' <"$console" | grep -a -v '^$' | tail -n 8
    cat "$console.qemu"
    continue
  fi
  case $case in
    seabios)
      shows "$console" "Firmware: BIOS" "Port: /dev/parport1 at 0x378 (2 listed)" \
        "Folder: run-001 on QUORVIN" "$report" "$no_chip" "Check: /stick/run-001/$verdict" \
        "Saved on QUORVIN: run-001/port.trace run-001/report.txt" "Stick: unmounted"
      shows "$case.second-console" "Folder: run-002 on QUORVIN" "Check: /stick/run-002/$verdict"
      a_saved_run run-001
      a_saved_run run-002
      # What the port at 0x378 received, and the other port nothing.
      [ -s "$case.img.port-0x378" ] || fail "the port at 0x378 received nothing"
      [ ! -s "$case.img.port-0x278" ] || fail "the port at 0x278 received bytes"
      # The second run left the first one's files as they were.
      for file in report.txt port.trace; do
        cmp -s "first-boot-run-001/$file" "saved-$case-run-001/$file" ||
          fail "the second boot changed run-001/$file"
      done
      ;;
    ovmf)
      shows "$console" "Firmware: UEFI, Secure Boot off" "Port: /dev/parport0 at 0x378 (1 listed)" \
        "$report" "$no_chip" "Check: /stick/run-001/$verdict"
      a_saved_run run-001
      ;;
    secure-boot)
      shows "$console" "Firmware: UEFI, Secure Boot on (the kernel is locked down: integrity)" \
        "Port: /dev/parport0 at 0x378 (1 listed)" "$report" "$no_chip" \
        "Check: /stick/run-001/$verdict"
      a_saved_run run-001
      as_the_page_shows 1 "$console"
      ;;
    only-0x278)
      shows "$console" "Port: /dev/parport0 at 0x278 (1 listed)" "$report" "$no_chip" \
        "Check: /stick/run-001/$verdict"
      a_saved_run run-001
      [ -s "$case.img.port-0x278" ] || fail "the port at 0x278 received nothing"
      ;;
    no-port)
      shows "$console" "Port: Linux lists no parallel port on this PC." \
        "io (parallel port): no parallel port at 0x378, and the kernel lists none" \
        "Run: without a parallel port there is nothing to test here." \
        "Check: no trace: the run made no port access" "Saved on QUORVIN: run-001/report.txt"
      saved "$case" run-001
      grep -q 'no parallel port at 0x378' "saved-$case-run-001/report.txt" 2>/dev/null ||
        fail "run-001/report.txt does not hold the hardware library's line"
      as_the_page_shows 2 "$console"
      ;;
    full-stick)
      shows "$console" "Folder: nothing from this run can be saved: the folder run-001 cannot be made on QUORVIN:" \
        "$report" "$no_chip" "Check: /tmp/run/$verdict" "Saved: nothing: the folder run-001" "Stick: unmounted"
      ;;
    cd)
      shows "$console" \
        "Partition: nothing from this run can be saved: no partition labelled QUORVIN appeared within 10 s (a CD has none)." \
        "$report" "$no_chip" "Check: /tmp/run/$verdict" "Saved: nothing: no partition labelled QUORVIN"
      ;;
  esac
  [ "$failures" -gt "$before" ] || echo "ok: $case"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures checks failed; each case's console is in $work/<case>.console"
  exit 1
fi
