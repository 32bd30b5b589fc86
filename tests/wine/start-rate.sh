#!/bin/sh
# SPDX-License-Identifier: MIT
#
# How often a start under wine fails, three ways: from inside wine directly
# and through the console sharer (as the program runner starts a program),
# and the wine loader started from this side (as ctest starts a test
# program). Run it with the machine as loaded as you want to know it:
#   tests/wine/start-rate.sh <Windows build tree> [count]   (default 2000)
# e.g. tests/wine/start-rate.sh build/default/windows-x86_64 2000
set -eu
tree=$(cd "$1" && pwd)
count=${2:-2000}
cache="$tree/CMakeCache.txt"
loader=$(sed -n 's/^QUORVIN_WINE:FILEPATH=//p' "$cache")
server=$(sed -n 's/^QUORVIN_WINESERVER:FILEPATH=//p' "$cache")
tests="$tree/tests"
for program in wine/start-rate.exe wine/started.exe console-sharer.exe; do
  [ -f "$tests/$program" ] || { echo "start-rate.sh: $tests/$program not found: build the tree" >&2; exit 1; }
done
export WINEPREFIX="$tree/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
echo "Machine: $(nproc) cores, load average $(cut -d ' ' -f 1 /proc/loadavg); $("$loader" --version)"

# One server for all of it, as the tests have.
"$server" -p60 </dev/null >/dev/null 2>&1 || true
"$loader" wineboot </dev/null >/dev/null 2>&1 || true
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
for way in direct sharer; do
  "$loader" "$tests/wine/start-rate.exe" "$count" "$way" "Z:$tests/console-sharer.exe" \
    "Z:$tests/wine/started.exe" 7 | tr -d '\r'
done

failed=0
start=1
while [ "$start" -le "$count" ]; do
  status=0
  output=$("$loader" "$tests/wine/started.exe" 2>&1) || status=$?
  if [ "$status" -ne 7 ] || [ "$(printf %s "$output" | tr -d '\r')" != ran ]; then
    failed=$((failed + 1))
    echo "start $start: status $status, output: $output" >&2
  fi
  start=$((start + 1))
done
echo "$count starts of the wine loader: $failed failed"
