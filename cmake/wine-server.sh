#!/bin/sh
# SPDX-License-Identifier: MIT
#
# One wine server for the tests of a build tree's wine prefix, so that each
# program they start joins a running session instead of starting a server
# and wine's background services again:
#   wine-server.sh start <prefix> <wine loader> <wineserver> <pid file>
#   wine-server.sh end <prefix> <wineserver> <pid file>
# start leaves a server running until end, with the services started, and
# writes its process id to the pid file; end ends the prefix's programs and
# that server, and waits until the process with that id has gone.
set -eu
action=$1
WINEPREFIX=$2
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# The server makes its socket in its own folder, which it works in.
listening() { test -S "/proc/$1/cwd/socket"; }

# Waits up to 30 s for `condition` to hold; fails, saying what it waited for.
wait_for() {
  what=$1
  shift
  tries=0
  until "$@"; do
    tries=$((tries + 1))
    if [ "$tries" -ge 300 ]; then
      echo "wine-server: gave up after 30 s waiting for $what" >&2
      return 1
    fi
    sleep 0.1
  done
}

gone() { ! kill -0 "$1" 2>/dev/null; }

case $action in
  start)
    loader=$3
    server=$4
    pid_file=$5
    # A server of an earlier session that did not end would take the
    # socket: it is ended first.
    "$server" -k 2>/dev/null || true
    # In the foreground of a session of its own, detached from ctest's
    # streams, so that its id is known and no test waits on its output.
    setsid "$server" --foreground --persistent </dev/null >/dev/null 2>&1 &
    pid=$!
    echo "$pid" >"$pid_file"
    wait_for "the wine server $pid to listen" listening "$pid"
    "$loader" wineboot </dev/null >/dev/null 2>&1
    ;;
  end)
    server=$3
    pid_file=$4
    "$server" -k 2>/dev/null || true
    # Ended already, by an earlier end (ctest --repeat runs each test again).
    [ -f "$pid_file" ] || exit 0
    pid=$(cat "$pid_file")
    wait_for "the wine server $pid to end" gone "$pid"
    rm -f "$pid_file"
    ;;
  *)
    echo "wine-server: unknown action $action" >&2
    exit 2
    ;;
esac
