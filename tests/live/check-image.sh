#!/bin/sh
# SPDX-License-Identifier: MIT
#
# Makes the live image as the live preset does, prints its size and the time
# it took with the downloads left out (the figures of the performance page),
# and checks what the image is made of: an MBR with the three partitions and
# no GPT, the EFI system partition with Debian's signed shim, grub and
# MokManager as the packages hold them, the QUORVIN partition with its
# README.txt and SOURCES.txt, and an initramfs whose every module is one the
# kernel package signed, with no printer driver.
#
# Usage: check-image.sh <make-live-image.sh> <image> <work folder> <xorriso> <mtools folder>
set -eu
make_image=$1
image=$2
work=$3
xorriso=$4
mtools=$5

made=$(sh "$make_image")
echo "$made"
echo "live image: $(echo "$made" | tail -n 1)"
echo "live image parts: $(echo "$made" | sed -n 's/^Of it: //p')"

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# The MBR's four entries: type and first sector; no GPT header in sector 1.
entry() { od -A n -t "$2" -j $((446 + ($1 - 1) * 16 + $3)) -N "$4" "$image" | tr -d ' '; }
[ "$(entry 2 x1 4 1)" = ef ] || fail "partition 2 is not an EFI system partition (type $(entry 2 x1 4 1))"
[ "$(entry 3 x1 4 1)" = 0c ] || fail "partition 3 is not FAT (type $(entry 3 x1 4 1))"
[ "$(entry 4 x1 4 1)" = 00 ] || fail "the MBR has a fourth partition (type $(entry 4 x1 4 1))"
[ "$(od -A n -c -j 512 -N 8 "$image" | tr -d ' ')" != EFIPART ] || fail "the image has a GPT"
esp="$image@@$(($(entry 2 u4 8 4) * 512))"
data="$image@@$(($(entry 3 u4 8 4) * 512))"

# The signed boot chain, as Debian signed it.
rm -rf "$work/check" && mkdir -p "$work/check"
cd "$work/check"
for pair in BOOTX64.EFI:shim-signed/usr/lib/shim/shimx64.efi.signed \
  grubx64.efi:grub-efi-amd64-signed/usr/lib/grub/x86_64-efi-signed/gcdx64.efi.signed \
  mmx64.efi:shim-helpers-amd64-signed/usr/lib/shim/mmx64.efi.signed; do
  name=${pair%%:*}
  "$mtools/mcopy" -i "$esp" "::/EFI/BOOT/$name" "$name" 2>/dev/null ||
    fail "the EFI system partition has no EFI/BOOT/$name"
  cmp -s "$name" "$work/unpacked/${pair#*:}" || fail "EFI/BOOT/$name is not Debian's ${pair#*:}"
done

label=$("$mtools/minfo" -i "$data" :: 2>/dev/null | sed -n 's/^ *disk label="\(.*\)"/\1/p' | tr -d ' ')
[ "$label" = QUORVIN ] || fail "partition 3 is labelled \"$label\", not QUORVIN"
for file in README.txt SOURCES.txt; do
  "$mtools/mcopy" -i "$data" "::/$file" "$file" 2>/dev/null || fail "the QUORVIN partition has no $file"
done
for package in linux-image- busybox-static shim-signed shim-helpers-amd64-signed \
  grub-efi-amd64-signed grub-pc-bin libc6 libstdc++6; do
  grep -q "^  $package" SOURCES.txt || fail "SOURCES.txt names no $package"
done

"$xorriso" -indev "$image" -osirrox on -extract /boot/initrd.gz initrd.gz >/dev/null 2>&1 ||
  fail "the ISO 9660 system has no /boot/initrd.gz"
mkdir root
(cd root && gzip -dc ../initrd.gz | cpio -i -d --quiet)
for file in usr/bin/quorvin-probe usr/bin/quorvin-trace usr/lib/quorvin/libio.so init bin/busybox; do
  [ -f "root/$file" ] || fail "the initramfs has no /$file"
done
modules=$(find root/lib/modules -name '*.ko')
for module in parport parport_pc parport_serial ppdev usb-storage xhci-pci vfat nls_utf8 nls_ascii; do
  echo "$modules" | grep -q "/$module.ko$" || fail "the initramfs has no module $module"
done
echo "$modules" | grep -q '/lp.ko$' && fail "the initramfs holds the printer driver lp"
# Debian signs each module of its kernel package: the signature ends it.
for module in $modules; do
  [ "$(tail -c 28 "$module")" = "~Module signature appended~" ] ||
    fail "${module#root} is not signed"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures checks of the image failed"
  exit 1
fi
echo "ok: $(echo "$modules" | wc -l) signed modules, MBR partitions, Debian's signed EFI files"
