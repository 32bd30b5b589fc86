#!/bin/sh
# SPDX-License-Identifier: MIT
#
# The parallel-port library against the real kernel drivers: boots an emulated
# PC with ISA parallel ports at 0x378 and 0x278 on a kernel of the
# distribution, with its own parport, parport_pc, ppdev and lp modules, runs
# the installed program there in the cases of cases.sh, and checks what each
# case left with the checking program.
#
# Usage: run-suite.sh <work folder> <cmake> <build tree> <checker>
#                     <read-data-register> <qemu-system-x86_64> <busybox> <cpio>
#                     <download folder>
# The kernel package is fetched once into <download folder>, which the live
# image shares, and what the suite needs of it kept in <work folder>/kernel/.
# Where it cannot be had, the suite says "Skipped: " and why.
set -eu
work=$1
cmake=$2
build=$3
checker=$4
read_data_register=$5
qemu=$6
busybox=$7
cpio=$8
downloads=$9
here=$(cd "$(dirname "$0")" && pwd)
modules="parport parport_pc ppdev lp"

skip() {
  echo "Skipped: $*"
  exit 0
}

mkdir -p "$work"
cd "$work"

# The kernel that the distribution's linux-image-amd64 stands for, unpacked
# without installing it: the kernel image and the four modules, kept in
# kernel/<package>/, so that a newer kernel is fetched once the distribution
# moves on to it.
package=$(apt-cache depends linux-image-amd64 2>/dev/null |
  awk '$1 == "Depends:" && $2 ~ /^linux-image-/ { print $2; exit }')
[ -n "$package" ] || skip "no kernel package: apt-cache knows no linux-image-amd64"
kernel=kernel/$package
fetch_kernel() {
  part=$kernel.part
  rm -rf "$part" && mkdir -p "$part"
  if ! deb=$(sh "$here/../../cmake/debian-package.sh" "$downloads" "$package" 2>"$part/download.log"); then
    reason=$(tail -n 1 "$part/download.log")
    rm -rf "$part"
    skip "the kernel package $package could not be fetched: $reason"
  fi
  (cd "$part" && dpkg-deb --fsys-tarfile "$deb" |
    tar -x --wildcards './boot/vmlinuz-*' \
      $(for module in $modules; do printf "*/%s.ko* " "$module"; done))
  mkdir "$part/kept"
  cp "$part"/boot/vmlinuz-* "$part/kept/vmlinuz"
  for module in $modules; do
    found=$(find "$part" -path "$part/kept" -prune -o -name "$module.ko*" -print | head -n 1)
    case $found in
      *.ko) cp "$found" "$part/kept/$module.ko" ;;
      # busybox insmod loads plain modules only.
      *.ko.xz) "$busybox" xz -dc "$found" >"$part/kept/$module.ko" ;;
      *)
        echo "the kernel package $package has no $module module that busybox can load"
        exit 1
        ;;
    esac
  done
  rm -rf "$kernel"
  mv "$part/kept" "$kernel"
  rm -rf "$part"
}
[ -f "$kernel/vmlinuz" ] || fetch_kernel
echo "kernel: $package"

# The guest's root: busybox, the modules, the installed program and the
# shared libraries it and both port libraries load, the helper, the cases.
rm -rf install root
"$cmake" --install "$build" --prefix "$work/install" >install.log
mkdir -p root/bin root/lib/modules root/opt
cp "$busybox" root/bin/busybox
cp "$here/guest-init.sh" root/init
cp "$here/cases.sh" root/cases.sh
chmod 755 root/init
for module in $modules; do
  cp "$kernel/$module.ko" root/lib/modules/
done
cp -R install root/opt/quorvin
cp "$read_data_register" root/bin/read-data-register
for binary in root/bin/busybox root/bin/read-data-register root/opt/quorvin/bin/quorvin-probe \
  $(find root/opt/quorvin -name libio.so); do
  # Each library ldd names, at the path the loader looks for it.
  ldd "$binary" 2>/dev/null | awk '{ for (i = 1; i <= NF; ++i) if ($i ~ /^\//) print $i }' |
    while read -r library; do
      mkdir -p "root$(dirname "$library")"
      cp -L "$library" "root$library"
    done
done
# The sanitizers' settings of the test environment hold in the guest too,
# with the suppression file they name.
: >root/environment
for setting in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
  value=$(printenv "$setting" || true)
  [ -n "$value" ] || continue
  printf "export %s='%s'\n" "$setting" "$value" >>root/environment
  suppressions=$(printf %s "$value" | tr : '\n' | sed -n 's/^suppressions=//p')
  if [ -n "$suppressions" ]; then
    mkdir -p "root$(dirname "$suppressions")"
    cp "$suppressions" "root$suppressions"
  fi
done
# Root's files in the guest, whoever builds them.
(cd root && find . | "$cpio" -o -H newc -R 0:0 --quiet) >initramfs.cpio

# TCG: the firmware may hang under KVM, and TCG runs wherever qemu does.
rm -f console.log results.b64 port-0x378.out port-0x278.out
if ! timeout 300 "$qemu" -accel tcg -m 512 -display none -monitor none -no-reboot -net none \
  -serial file:console.log -serial file:results.b64 \
  -parallel file:port-0x378.out -parallel file:port-0x278.out \
  -kernel "$kernel/vmlinuz" -initrd initramfs.cpio \
  -append "console=ttyS0 quiet loglevel=0 panic=-1" </dev/null; then
  echo "the emulated PC did not run to its end; its console:"
  cat console.log
  exit 1
fi

rm -rf results && mkdir results
tr -d '\r' <results.b64 | base64 -d | (cd results && "$cpio" -i -d --quiet)
if [ ! -f results/cases.log ]; then
  echo "the emulated PC sent back no results; its console:"
  cat console.log
  exit 1
fi
if [ -s results/cases.log ]; then
  echo "the case script said:"
  cat results/cases.log
fi
exec "$checker"
