#!/bin/busybox sh
# SPDX-License-Identifier: MIT
#
# The stick's start-up: a checklist, one step after the other, each saying on
# the screen in one line what it found or did. It runs the program once on
# the PC's parallel port, saves the report and the port trace in a new
# folder on the stick's QUORVIN partition, checks the trace, and powers the PC
# off. It writes nothing but that partition.
#
# A PC whose SMBIOS product name is quorvin-live-test (an emulated PC under
# test) gets the same run on its first serial port, with no key to read.
/bin/busybox --install -s /bin
export PATH=/bin:/usr/bin
mkdir -p /proc /sys /dev /tmp /stick
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev

under_test=no
if [ "$(cat /sys/class/dmi/id/product_name 2>/dev/null)" = quorvin-live-test ]; then
  under_test=yes
  exec </dev/null >/dev/ttyS0 2>&1
fi
# Kernel messages would break into the checklist's lines.
echo 1 >/proc/sys/kernel/printk

say() { echo "$*"; }
# one_line: the lines of standard input joined by spaces.
one_line() { tr '\n' ' ' | sed 's/ $//'; }

# load_aliases: the drivers of every device the kernel has found so far,
# by the aliases the devices give.
load_aliases() {
  find /sys/devices -name modalias -exec cat {} + 2>/dev/null | sort -u |
    xargs modprobe -a -q 2>/dev/null
}

# 1. Drivers. USB devices appear only once their controller's driver is in,
# so the aliases are read again.
load_drivers() {
  load_aliases
  sleep 1
  load_aliases
  # ppdev has no device of its own; vfat and its character sets mount the
  # stick's partition.
  modprobe -a ppdev vfat nls_cp437 nls_ascii nls_iso8859_1 nls_utf8
  say "Drivers: $(cut -d ' ' -f 1 /proc/modules | sort | one_line)"
}

# 2. How the PC started: with UEFI's Secure Boot on, Debian's kernel locks
# itself down and loads only the modules Debian signed.
show_firmware() {
  if [ ! -d /sys/firmware/efi ]; then
    say "Firmware: BIOS"
    return
  fi
  mount -t securityfs securityfs /sys/kernel/security 2>/dev/null
  lockdown=$(sed -n 's/.*\[\(.*\)\].*/\1/p' /sys/kernel/security/lockdown 2>/dev/null)
  if [ -n "$lockdown" ] && [ "$lockdown" != none ]; then
    say "Firmware: UEFI, Secure Boot on (the kernel is locked down: $lockdown)"
  else
    say "Firmware: UEFI, Secure Boot off"
  fi
}

# 3. The port: the one at 0x378 if the kernel lists it, else the only one,
# else the one the user picks from a numbered list.
find_port() {
  port=""
  list=""
  count=0
  at_378=""
  for file in /proc/sys/dev/parport/parport*/base-addr; do
    [ -f "$file" ] || continue
    name=$(basename "$(dirname "$file")")
    base=$(printf '0x%x' "$(cut -f 1 "$file")")
    count=$((count + 1))
    list="$list$count $name $base
"
    [ "$base" = 0x378 ] && at_378=$name
  done
  if [ -n "$at_378" ]; then
    port=$at_378
  elif [ $count = 1 ]; then
    port=$(echo "$list" | awk 'NR == 1 { print $2 }')
  elif [ $count -gt 1 ]; then
    choose_port
  fi
  if [ -z "$port" ]; then
    say "Port: Linux lists no parallel port on this PC."
  else
    say "Port: /dev/$port at $(echo "$list" | awk -v p="$port" '$2 == p { print $3 }')" \
      "($count listed)"
  fi
}

choose_port() {
  say "Port: $count parallel ports, none at 0x378:"
  echo "$list" | awk 'NF { print "  " $1 ": /dev/" $2 " at " $3 }'
  if [ $under_test = yes ]; then
    say "Port: no key is read under test: taking the first."
    port=$(echo "$list" | awk 'NR == 1 { print $2 }')
    return
  fi
  while [ -z "$port" ]; do
    printf 'Press the number of the programmer'"'"'s port: '
    read -r -n 1 key
    echo
    port=$(echo "$list" | awk -v k="$key" '$1 == k { print $2 }')
  done
}

# 4. The stick's QUORVIN partition. USB storage takes a few seconds to
# appear; a CD has no such partition.
find_partition() {
  saving=""
  mounted=no
  waited=0
  device=$(findfs LABEL=QUORVIN 2>/dev/null)
  while [ -z "$device" ] && [ $waited -lt 10 ]; do
    sleep 1
    waited=$((waited + 1))
    load_aliases
    device=$(findfs LABEL=QUORVIN 2>/dev/null)
  done
  if [ -z "$device" ]; then
    nothing_saved="no partition labelled QUORVIN appeared within 10 s (a CD has none)"
  elif ! why=$(mount -t vfat "$device" /stick 2>&1); then
    nothing_saved="the QUORVIN partition $device cannot be mounted: $why"
  else
    saving=/stick
    mounted=yes
    say "Partition: QUORVIN is $device"
    return
  fi
  say "Partition: nothing from this run can be saved: $nothing_saved."
}

# 5. A new folder for this run, after the highest one there: an earlier
# run's files are never written over, and mkdir fails on a folder that is
# there already.
make_run_folder() {
  folder=/tmp/run
  mkdir -p "$folder"
  [ -n "$saving" ] || return 0
  name=$(ls /stick | awk '/^run-[0-9]+$/ { n = substr($0, 5) + 0; if (n > last) last = n }
    END { printf "run-%03d", last + 1 }')
  if why=$(mkdir "/stick/$name" 2>&1); then
    folder=/stick/$name
    say "Folder: $name on QUORVIN"
  else
    saving=""
    nothing_saved="the folder $name cannot be made on QUORVIN: ${why#mkdir: }"
    say "Folder: nothing from this run can be saved: $nothing_saved."
  fi
}

# 6. The run, with its trace: the report on the screen and in report.txt.
# The program's own closing pause ends at once on its empty input, and its
# prompt is left out: the checklist asks for the one key at its end.
run_program() {
  if [ -n "$port" ]; then
    say "Run: quorvin-probe on /dev/$port"
    export QUORVIN_PARPORT=/dev/$port
  else
    say "Run: quorvin-probe, with no port listed"
  fi
  say ""
  export QUORVIN_TRACE=$folder/port.trace
  { quorvin-probe </dev/null 2>&1; echo $? >/tmp/status; } | sed '/^Press any key to continue/d' |
    { tee "$folder/report.txt"; echo $? >/tmp/report-status; }
  say ""
  status=$(cat /tmp/status)
  if [ -z "$port" ]; then
    say "Run: without a parallel port there is nothing to test here. Linux drives the"
    say "  ports of main boards and of the PCI and PCIe cards it knows; none is on this PC,"
    say "  or it is turned off in the firmware setup. A USB printer cable cannot serve."
  else
    say "Run: ended with exit status $status"
  fi
}

# 7. quorvin-trace check: did the run send what it should?
check_trace() {
  if [ ! -f "$folder/port.trace" ]; then
    say "Check: no trace: the run made no port access"
    return
  fi
  say "Check: $(quorvin-trace check "$folder/port.trace" 2>&1 | one_line)"
}

# 8. One key, after the person has read the screen.
wait_for_key() {
  if [ $under_test = yes ]; then
    return
  fi
  printf 'Press a key to power the PC off. '
  read -r -n 1 -s key
  echo
}

# 9. Everything on the stick, and the stick unmounted, before the power
# goes off.
save_and_unmount() {
  if [ -n "$saving" ]; then
    sync
    name=$(basename "$folder")
    say "Saved on QUORVIN: $(cd "$folder" && ls | sed "s|^|$name/|" | one_line)"
    if [ "$(cat /tmp/report-status)" != 0 ]; then
      say "Saved: but report.txt is cut short: the QUORVIN partition is full or cannot be written."
    fi
  else
    say "Saved: nothing: $nothing_saved."
  fi
  if [ $mounted = yes ]; then
    if why=$(umount /stick 2>&1); then
      say "Stick: unmounted"
    else
      say "Stick: cannot be unmounted ($why); the power goes off all the same."
    fi
  fi
}

load_drivers
show_firmware
find_port
find_partition
make_run_folder
run_program
check_trace
wait_for_key
save_and_unmount
say "Power: off"
poweroff -f
