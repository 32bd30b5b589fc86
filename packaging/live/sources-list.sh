#!/bin/sh
# SPDX-License-Identifier: MIT
#
# SOURCES.txt: each Debian binary package the image holds files of, with its
# version and its source package and version, and the project's own
# version. The image is a distribution of GPL and LGPL software (the kernel,
# grub, busybox, the C libraries): whoever publishes it must have these
# sources at hand, and the live-sources target fetches them by this list.
#
# Usage: sources-list.sh <project version> <downloaded .deb>... -- <host file>...
# A host file (a shared library) is named by the installed package that
# holds it.
set -eu
version=$1
shift

# One "package version source source-version [built-using]" line per binary
# package. A signed package's source holds its signatures only; what it was
# built from, its Built-Using, holds the program (the kernel's is linux,
# shim's shim, the signed grub's grub2).
packages() {
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    dpkg-deb -W --showformat \
      '${Package} ${Version} ${source:Package} ${source:Version} ${Built-Using}\n' "$1"
    shift
  done
  [ $# -gt 0 ] && shift
  for file in "$@"; do
    owner=$(dpkg -S "$file" 2>/dev/null || dpkg -S "$(readlink -f "$file")" 2>/dev/null) || {
      echo "sources-list.sh: no installed Debian package holds $file" >&2
      exit 1
    }
    dpkg-query -W --showformat '${Package} ${Version} ${source:Package} ${source:Version}\n' \
      "${owner%%: *}"
  done
}

echo "quorvin-probe $version live image (x86-64)"
echo
echo "Its own files: quorvin-probe, quorvin-trace and the hardware library, version"
echo "$version, under the MIT licence; its start-up script, grub.cfg and README.txt."
echo
echo "The Debian binary packages it holds files of, each with its version, the"
echo "source package and version it is built from and, for a signed package, the"
echo "source packages it holds the programs of:"
echo
packages "$@" | sort -u | awk '{
  printf "  %-28s %-34s source %s %s", $1, $2, $3, $4
  if (NF > 4) {
    built = $5
    for (i = 6; i <= NF; i++) built = built " " $i
    printf ", built using %s", built
  }
  printf "\n"
}'
