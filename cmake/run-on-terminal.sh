#!/bin/sh
# SPDX-License-Identifier: MIT
#
# Runs the command with the terminal on its standard input when the user is at
# one. `cmake --workflow` gives build steps /dev/null as standard input, and the
# program's closing pause would then return without waiting for a key.
if [ ! -t 0 ] && [ -t 1 ] && (exec </dev/tty) 2>/dev/null; then
  exec "$@" </dev/tty
fi
exec "$@"
