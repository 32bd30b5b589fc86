#!/bin/sh
# SPDX-License-Identifier: MIT
#
# Debian binary packages, fetched with apt-get download into a folder that
# every part of the build shares (the kernel suite and the live image take
# the same kernel package), and kept there: a package is fetched once per
# version. Prints the path of each .deb, in the order given; where one
# cannot be had, prints why on standard error and fails.
#
# Usage: debian-package.sh <folder> <package>...
set -eu
folder=$1
shift
mkdir -p "$folder"
# The archive's version of each, from one question to apt-cache.
versions=$(apt-cache policy "$@" 2>/dev/null |
  awk '/^[^ ].*:$/ { name = substr($0, 1, length($0) - 1) }
       $1 == "Candidate:" { print name, $2 }')
for package in "$@"; do
  version=$(echo "$versions" | awk -v p="$package" '$1 == p { print $2; exit }')
  if [ -z "$version" ] || [ "$version" = "(none)" ]; then
    echo "apt-cache knows no package $package" >&2
    exit 1
  fi
  # apt-get names the file with the version's epoch colon written %3a.
  kept() {
    for file in "$folder/${package}_$(printf %s "$version" | sed 's/:/%3a/')"_*.deb; do
      if [ -f "$file" ]; then echo "$file"; fi
    done
  }
  deb=$(kept)
  if [ -z "$deb" ]; then
    part="$folder/.$package.part"
    rm -rf "$part" && mkdir -p "$part"
    if ! (cd "$part" && apt-get download "$package=$version" >download.log 2>&1); then
      tail -n 1 "$part/download.log" >&2
      rm -rf "$part"
      exit 1
    fi
    mv "$part"/*.deb "$folder/"
    rm -rf "$part"
    deb=$(kept)
  fi
  echo "$deb"
done
