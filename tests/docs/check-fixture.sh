#!/bin/sh
# SPDX-License-Identifier: MIT
#
# Runs the page checker on one of its fixture pages, with a display set
# (which no example may see), and compares its exit status and what it says
# with the page's first lines, <!-- expect STATUS: TEXT -->: the checker's
# output must contain TEXT.
# Usage: check-fixture.sh PAGE CHECKER [ARGUMENT...]
set -u
page=$1
shift
expect=$(sed -n '0,/-->$/p' "$page" | sed '1s/^<!-- expect //; $s/ -->$//')
status=${expect%%: *}
text=${expect#*: }
output=$(DISPLAY=:0 WAYLAND_DISPLAY=wayland-0 "$@" "$page" 2>&1)
got=$?
printf '%s\n' "$output"
if [ "$got" != "$status" ]; then
  echo "check-fixture.sh: the checker ended with status $got, not $status" >&2
  exit 1
fi
case $output in
  *"$text"*) ;;
  *) printf 'check-fixture.sh: the checker did not say:\n%s\n' "$text" >&2; exit 1 ;;
esac
