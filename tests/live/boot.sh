#!/bin/sh
# SPDX-License-Identifier: MIT
#
# One boot of an emulated PC (qemu, TCG) from a copy of the live image, as
# the tests drive it: the SMBIOS product name quorvin-live-test puts the
# stick's console on the first serial port, which goes to <console>, and the
# stick powers the PC off at its end. qemu runs under a time limit: a PC
# whose firmware refuses to boot waits in its boot menu for ever. A boot takes
# about a minute on a quiet machine; the limit leaves room for one that is
# shared with a whole test run, where an emulated PC gets a fraction of a core.
#
# Usage: boot.sh <qemu> <ovmf folder> <firmware> <medium> <ports> <image> <console>
#   firmware: bios, uefi, or secure-boot (q35 with SMM, Microsoft's keys
#             enrolled, in a copy of the variable store beside <image>)
#   medium:   stick (qemu-xhci and usb-storage) or cd
#   ports:    the parallel ports' bases, such as "0x378 0x278", or none
# Each port writes what the PC sends it to <image>.port-<base>.
set -eu
qemu=$1
ovmf=$2
firmware=$3
medium=$4
ports=$5
image=$6
console=$7

set -- -accel tcg -m 512 -display none -monitor none -no-reboot -net none \
  -smbios type=1,product=quorvin-live-test -serial "file:$console" -parallel none
case $firmware in
  bios) ;;
  uefi)
    cp "$ovmf/OVMF_VARS_4M.fd" "$image.vars"
    set -- "$@" -drive "if=pflash,format=raw,unit=0,file=$ovmf/OVMF_CODE_4M.fd,readonly=on" \
      -drive "if=pflash,format=raw,unit=1,file=$image.vars"
    ;;
  secure-boot)
    cp "$ovmf/OVMF_VARS_4M.ms.fd" "$image.vars"
    set -- "$@" -machine q35,smm=on -global driver=cfi.pflash01,property=secure,value=on \
      -drive "if=pflash,format=raw,unit=0,file=$ovmf/OVMF_CODE_4M.secboot.fd,readonly=on" \
      -drive "if=pflash,format=raw,unit=1,file=$image.vars"
    ;;
esac
case $medium in
  stick)
    set -- "$@" -device qemu-xhci -drive "if=none,id=stick,format=raw,file=$image" \
      -device usb-storage,drive=stick,bootindex=0
    ;;
  cd) set -- "$@" -drive "if=none,id=cd,format=raw,media=cdrom,readonly=on,file=$image" \
      -device ide-cd,drive=cd,bootindex=0 ;;
esac
# ISA parallel ports at the given bases; the legacy interrupt of each, as a
# PC's firmware sets it.
n=0
for base in $ports; do
  [ "$base" = none ] && continue
  case $base in 0x378) irq=7 ;; *) irq=5 ;; esac
  set -- "$@" -chardev "file,id=lpt$n,path=$image.port-$base" \
    -device "isa-parallel,chardev=lpt$n,iobase=$base,irq=$irq,index=$n"
  n=$((n + 1))
done
exec timeout -s KILL 300 "$qemu" "$@" </dev/null
