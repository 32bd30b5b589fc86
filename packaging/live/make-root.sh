#!/bin/sh
# SPDX-License-Identifier: MIT
#
# The stick's root file system, the initramfs: busybox, the start-up script,
# the installed program, trace tool and hardware library with the shared
# libraries they load, and the kernel's own signed modules for the devices
# the stick needs, with what each of them needs, and nothing else. A module
# built here would not load: with Secure Boot on, the kernel's lockdown
# refuses any module Debian did not sign.
#
# Usage: make-root.sh <root> <unpacked kernel> <busybox> <install tree> <init>
# Prints each host file it copies that a Debian package of the host holds,
# for the list of sources.
set -eu
root=$1
kernel=$2
busybox=$3
installed=$4
init=$5

# The parallel ports on the main board and on PCI and PCIe cards, USB host
# controllers, sticks and keyboards, the FAT file system of the stick's
# partition and the character sets Linux mounts it with (Debian's kernel
# mounts FAT with ascii names by default, and fails without its module). The
# PS/2 keyboard (atkbd) is built into Debian's kernel. Never lp, the printer driver: it
# would hold the port the program needs.
modules="parport parport_pc parport_serial ppdev
  xhci_pci xhci_hcd ehci_pci ehci_hcd ohci_pci ohci_hcd uhci_hcd
  usb_storage uas sd_mod usbhid hid_generic
  vfat nls_cp437 nls_ascii nls_iso8859_1 nls_utf8"

rm -rf "$root"
mkdir -p "$root/bin" "$root/usr/bin" "$root/usr/lib/quorvin" "$root/lib/modules"
cp "$busybox" "$root/bin/busybox"
cp "$init" "$root/init"
chmod 755 "$root/init"

# The program as installed: its RUNPATH finds the hardware library from its
# own folder.
cp "$installed/bin/quorvin-probe" "$installed/bin/quorvin-trace" "$root/usr/bin/"
cp "$installed/lib/quorvin/libio.so" "$root/usr/lib/quorvin/"
for binary in "$root/usr/bin/quorvin-probe" "$root/usr/bin/quorvin-trace" \
  "$root/usr/lib/quorvin/libio.so"; do
  # Each library ldd names, at the path the loader looks for it.
  ldd "$binary" | awk '{ for (i = 1; i <= NF; ++i) if ($i ~ /^\//) print $i }'
done | sort -u | while read -r library; do
  mkdir -p "$root$(dirname "$library")"
  cp -L "$library" "$root$library"
  echo "$library"
done

# The modules by their file names (usb_storage is usb-storage.ko), then
# everything each needs, from the dependencies busybox's depmod finds in the
# package's tree.
version=$(ls "$kernel/lib/modules")
tree=$kernel/lib/modules/$version
"$busybox" depmod -b "$kernel" "$version"
wanted=""
for module in $modules; do
  pattern=$(printf %s "$module" | sed 's/[_-]/[_-]/g')
  found=$(cd "$tree" && find kernel -name "$module.ko" -o -regex ".*/$pattern\.ko" | head -n 1)
  if [ -z "$found" ]; then
    echo "the kernel package has no module $module" >&2
    exit 1
  fi
  wanted="$wanted $found"
done
closure=$(for path in $wanted; do
  echo "$path"
  grep "^$path:" "$tree/modules.dep" | cut -d : -f 2 | tr ' ' '\n'
done | sed '/^$/d' | sort -u)
for path in $closure; do
  mkdir -p "$root/lib/modules/$version/$(dirname "$path")"
  cp "$tree/$path" "$root/lib/modules/$version/$path"
done
cp "$tree/modules.order" "$tree/modules.builtin" "$root/lib/modules/$version/"
"$busybox" depmod -b "$root" "$version"
