#!/bin/sh
# SPDX-License-Identifier: MIT
#
# The source packages of every Debian package the live image holds, at the
# versions its SOURCES.txt names, fetched with apt-get source --download-only
# into one folder beside the image, for whoever publishes the image (the
# kernel, grub, busybox and the C libraries are under the GPL or LGPL).
# apt-get needs the archive's deb-src entries for it.
#
# Usage: fetch-sources.sh <SOURCES.txt> <folder>
set -eu
list=$1
folder=$2
mkdir -p "$folder"
cp "$list" "$folder/SOURCES.txt"
cd "$folder"
status=0
# "source NAME VERSION" of each line, and each "NAME (= VERSION)" it was
# built using.
sources=$(sed -n 's/^  [^ ]*  *[^ ]*  *source //p' SOURCES.txt |
  sed 's/, built using /\n/; s/), /)\n/g' |
  sed 's/^\([^ ]*\) (= \(.*\))$/\1 \2/; s/^\([^ ]*\) \([^ ]*\)$/\1=\2/' | sort -u)
for source in $sources; do
  if apt-get source --download-only "$source" >>fetch.log 2>&1; then
    echo "fetched: $source"
  else
    echo "not fetched: $source: $(tail -n 1 fetch.log)" >&2
    status=1
  fi
done
if [ $status != 0 ]; then
  echo "Some sources could not be fetched: apt-get source needs deb-src entries for the" >&2
  echo "archive in the apt sources (Types: deb deb-src), then apt-get update." >&2
fi
exit $status
