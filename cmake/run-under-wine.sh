#!/bin/sh
# SPDX-License-Identifier: MIT
#
# Runs a Windows program of a cross build under wine, in the build tree's own
# wine prefix:
#   run-under-wine.sh <prefix> <wine loader> <wineserver> <program> [arguments...]
# Standard input, output, error and the exit status are the program's.
set -eu
WINEPREFIX=$1
loader=$2
server=$3
shift 3
export WINEPREFIX
# Wine's own diagnostics would mix with the output under test.
export WINEDEBUG=-all
# Wine's .NET and HTML engines are not needed; without this the first start
# of a prefix offers to install them.
export WINEDLLOVERRIDES="mscoree,mshtml="

# A wineserver that wine starts itself, and the background services that the
# first program of a session starts, inherit that program's standard output
# and error and keep them open after it ends, so whoever reads those streams
# (ctest, test discovery) waits seconds for each program. Here the session is
# started detached from them: a server that ends a minute after its last
# client, and the services, by wineboot. With a server running already, the
# first command fails at once and the session goes on.
if "$server" -p60 </dev/null >/dev/null 2>&1; then
  "$loader" wineboot </dev/null >/dev/null 2>&1 || true
fi

# A crash of the Windows program is an exit status of wine's; a signal that
# ends wine itself (its own start-up or teardown) is named here, so that such
# a crash after the program's output reads as what it is.
run() {
  "$loader" "$@"
  status=$?
  if [ "$status" -gt 128 ]; then
    echo "run-under-wine: wine itself ended by signal $((status - 128)), running $*" >&2
  fi
  return "$status"
}

set +e
if [ -z "${QUORVIN_WINE_RETRY_UNSTARTED-}" ]; then
  run "$@"
  exit $?
fi

# A test program that marks its start (QUORVIN_START_MARK, see
# tests/support/WindowsStartMark.cpp): a run that failed with no mark never
# reached the program's code, a failure of wine's own start-up on a loaded
# machine. It is said, and the program is started once more; any other
# failure stands.
marks=$(mktemp -d)
trap 'rm -rf "$marks"' EXIT
export QUORVIN_START_MARK="Z:$marks/started"
run "$@"
status=$?
if [ "$status" -ne 0 ] && [ ! -e "$marks/started" ]; then
  echo "run-under-wine: $1 never started (wine's start-up ended with status $status before the program ran): starting it once more" >&2
  run "$@"
  status=$?
fi
exit "$status"
