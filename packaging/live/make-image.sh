#!/bin/sh
# SPDX-License-Identifier: MIT
#
# The bootable image: one raw file that works written to a USB stick and
# burnt to a CD, booting with BIOS and with UEFI, Secure Boot on, through
# Debian's own signed boot chain. Made from Debian packages only, fetched
# with apt-get download and unpacked with dpkg-deb -x, never installed; no
# root, no loop mount. Its MBR has three partitions and no GPT:
#   1  the ISO 9660 file system: grub's BIOS boot files, the kernel, the
#      initramfs, grub.cfg, SOURCES.txt;
#   2  the EFI system partition: shim as EFI/BOOT/BOOTX64.EFI, Debian's
#      signed grub for removable media as grubx64.efi beside it, MokManager;
#   3  a FAT partition labelled QUORVIN, where each run saves its folder,
#      with a README.txt for whoever opens the stick on another PC.
#
# Usage: make-image.sh <image> <work folder> <download folder> <cmake>
#          <build tree> <version> <cpio> <xorriso> <mtools folder>
#          <grub-mkimage> <grub's BIOS folder>
set -eu
image=$1
work=$2
downloads=$3
cmake=$4
build=$5
version=$6
cpio=$7
xorriso=$8
mtools=$9
grub_mkimage=${10}
grub_bios=${11}
here=$(cd "$(dirname "$0")" && pwd)
fetch=$here/../../cmake/debian-package.sh
data_mib=32

# Every path absolute: the steps run in the work folder.
absolute() { mkdir -p "$1" && cd "$1" && pwd; }
work=$(absolute "$work")
downloads=$(absolute "$downloads")
build=$(cd "$build" && pwd)
image=$(absolute "$(dirname "$image")")/$(basename "$image")
cd "$work"
started=$(date +%s%N)
rm -rf unpacked install iso esp.img data.img root
mkdir -p unpacked
fetching=$(date +%s%N)

# The packages, each unpacked in a folder of its own. The kernel is the one
# linux-image-amd64 stands for, as in the kernel suite.
kernel=$(apt-cache depends linux-image-amd64 2>/dev/null |
  awk '$1 == "Depends:" && $2 ~ /^linux-image-/ { print $2; exit }')
if [ -z "$kernel" ]; then
  echo "make-image.sh: apt-cache knows no linux-image-amd64" >&2
  exit 1
fi
debs=$(sh "$fetch" "$downloads" "$kernel" busybox-static shim-signed shim-helpers-amd64-signed \
  grub-efi-amd64-signed) || {
  echo "make-image.sh: the Debian packages could not be fetched" >&2
  exit 1
}
fetched=$(date +%s%N)
for deb in $debs; do
  dpkg-deb -x "$deb" "unpacked/$(dpkg-deb -f "$deb" Package)"
done
echo "Fetched:$(for deb in $debs; do printf ' %s' "$(basename "$deb")"; done)"

# The root file system in the initramfs, owned by root whoever builds it,
# with the programs stripped as the Debian package's are.
"$cmake" --install "$build" --prefix "$work/install" --strip >install.log
host_files=$(sh "$here/make-root.sh" root "unpacked/$kernel" \
  unpacked/busybox-static/bin/busybox install "$here/init.sh")
mkdir -p iso/boot/grub/i386-pc iso/.disk
(cd root && find . | "$cpio" -o -H newc -R 0:0 --quiet) | gzip -9 >iso/boot/initrd.gz
cp "unpacked/$kernel"/boot/vmlinuz-* iso/boot/vmlinuz
cp "$here/grub.cfg" iso/boot/grub/grub.cfg
# Debian's grub for removable media finds the ISO by this file.
echo "quorvin-probe $version live" >iso/.disk/info

# BIOS: grub's El Torito image with what it needs built in, started from a
# CD or, on a stick, by the MBR's boot code.
"$grub_mkimage" -O i386-pc-eltorito -d "$grub_bios" -p /boot/grub \
  -o iso/boot/grub/i386-pc/eltorito.img \
  biosdisk iso9660 part_msdos normal configfile linux echo test sleep

sh "$here/sources-list.sh" "$version" $debs -- $host_files "$grub_bios/boot_hybrid.img" \
  "$grub_bios/cdboot.img" >iso/SOURCES.txt

# fat_image <file> <KiB> <label>: an empty FAT file system.
fat_image() {
  "$mtools/mformat" -C -i "$1" -T $(($2 * 2)) -h 64 -s 32 -v "$3" ::
}
mcopy() { "$mtools/mcopy" "$@"; }

# The EFI system partition, the signed files under the names the firmware
# and shim look for.
fat_image esp.img 8192 EFI
"$mtools/mmd" -i esp.img ::/EFI ::/EFI/BOOT
mcopy -i esp.img unpacked/shim-signed/usr/lib/shim/shimx64.efi.signed ::/EFI/BOOT/BOOTX64.EFI
mcopy -i esp.img unpacked/grub-efi-amd64-signed/usr/lib/grub/x86_64-efi-signed/gcdx64.efi.signed \
  ::/EFI/BOOT/grubx64.efi
mcopy -i esp.img unpacked/shim-helpers-amd64-signed/usr/lib/shim/mmx64.efi.signed \
  ::/EFI/BOOT/mmx64.efi

# The runs' partition.
fat_image data.img $((data_mib * 1024)) QUORVIN
# Line ends for the Windows PC the stick may be read on.
for file in "$here/README.txt" iso/SOURCES.txt; do
  sed 's/$/\r/' "$file" >"$(basename "$file")"
  mcopy -i data.img "$(basename "$file")" "::/$(basename "$file")"
done

# MBR partitions only: grub-mkrescue's default would add a GPT and Apple
# entries that other systems offer to format.
"$xorriso" -as mkisofs -o "$image.part" -quiet -R -J -V QUORVIN_LIVE \
  -b boot/grub/i386-pc/eltorito.img -no-emul-boot -boot-load-size 4 -boot-info-table \
  --grub2-boot-info --grub2-mbr "$grub_bios/boot_hybrid.img" \
  -partition_offset 16 --mbr-force-bootable \
  -append_partition 2 0xef esp.img -append_partition 3 0x0c data.img \
  -eltorito-alt-boot -e --interval:appended_partition_2:all:: -no-emul-boot \
  iso
mv "$image.part" "$image"
finished=$(date +%s%N)
echo "Image: $image"
awk -v kernel="$(stat -c %s iso/boot/vmlinuz)" -v initrd="$(stat -c %s iso/boot/initrd.gz)" \
  -v modules="$(find root/lib/modules -name '*.ko' | wc -l)" -v data="$(stat -c %s data.img)" \
  'BEGIN { printf "Of it: the kernel %.1f MiB, the initramfs %.1f MiB with %d modules, " \
    "the QUORVIN partition %.1f MiB\n", kernel / 1048576, initrd / 1048576, modules, data / 1048576 }'
awk -v size="$(stat -c %s "$image")" -v all=$((finished - started)) -v fetch=$((fetched - fetching)) \
  'BEGIN { printf "%.1f MiB, made in %.1f s, of which %.1f s fetching the packages\n",
    size / 1048576, all / 1e9, fetch / 1e9 }'

