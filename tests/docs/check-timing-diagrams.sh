#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
#
# The timing diagrams the pages link are what doc/make-timing-diagram.sh draws
# from a new run in the build tree. The script runs in a copy of doc/ without
# its images, so that it draws each of them again wherever it writes them in
# that folder; each committed doc/timing-*.svg must then be drawn, byte for
# byte, and nothing drawn may be missing from the commit.
# Usage: check-timing-diagrams.sh SOURCE_TREE BUILD_TREE
set -euo pipefail
source_tree=$1
build_tree=$2
# The libraries' settings of whoever runs the test would change the run.
for name in $(env | sed -n 's/^\(QUORVIN_[A-Za-z0-9_]*\)=.*/\1/p'); do
  unset "$name"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$source_tree/doc" "$work/doc"
rm -f "$work"/doc/*.svg

if ! "$work/doc/make-timing-diagram.sh" "$build_tree" >"$work/drawn.log" 2>&1; then
  echo "doc/make-timing-diagram.sh failed:" >&2
  cat "$work/drawn.log" >&2
  exit 1
fi
cat "$work/drawn.log"

status=0
for committed in "$source_tree"/doc/timing-*.svg; do
  name=$(basename "$committed")
  if [ ! -e "$work/doc/$name" ]; then
    echo "doc/$name: the script no longer draws it: remove it, or draw it again" >&2
    status=1
  elif ! difference=$(cmp "$committed" "$work/doc/$name" 2>&1); then
    echo "doc/$name is not what the script draws from a new run (${difference#"$source_tree/"});" \
         "run doc/make-timing-diagram.sh and commit the images" >&2
    status=1
  fi
done
for drawn in "$work"/doc/*.svg; do
  [ -e "$drawn" ] || continue
  name=$(basename "$drawn")
  if [ ! -e "$source_tree/doc/$name" ]; then
    echo "doc/$name: drawn by the script but not committed" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "the committed timing diagrams are what the script draws"
exit "$status"
