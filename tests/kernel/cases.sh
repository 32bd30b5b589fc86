# SPDX-License-Identifier: MIT
#
# The cases, in one boot of the emulated PC: each leaves the program's
# standard output, standard error, exit status and port trace in
# /results/<case>/, for the host to check. Between cases the parallel-port
# modules are loaded and unloaded as each case needs them. The emulated PC has
# ports at 0x378 and 0x278; parport_pc is told which of them to drive.
set -u
program=/opt/quorvin/bin/quorvin-probe
# Every case is about the parallel port's library, so every run names it.
hardware=/opt/quorvin/lib/quorvin
modules=/lib/modules

# run <case> <command>...: the command with its standard input at end of input.
run() {
  case_dir=/results/$1
  shift
  mkdir -p "$case_dir"
  chmod 777 "$case_dir"
  "$@" </dev/null >"$case_dir/stdout" 2>"$case_dir/stderr"
  echo $? >"$case_dir/status"
}

# probe <case> [<setting>=<value>...]: the installed program, tracing.
probe() {
  name=$1
  shift
  run "$name" env LD_LIBRARY_PATH="$hardware" QUORVIN_TRACE="/results/$name/trace" "$@" "$program"
}

# keep_port_list <case>: the kernel's list of ports, as the library reads it.
keep_port_list() {
  for file in /proc/sys/dev/parport/parport*/base-addr; do
    mkdir -p "/results/$1$(dirname "$file" | sed 's|^/proc||')"
    cp "$file" "/results/$1${file#/proc}"
  done
}

probe no-modules

insmod $modules/parport.ko
insmod $modules/parport_pc.ko io=0x378 irq=none
keep_port_list port-at-0x378
probe parport-pc-without-ppdev

# Device nodes made by hand, as a static /dev has them: one before ppdev is
# there to answer it, one for a port the kernel does not have.
mkdir -p /tmp/static
mknod /tmp/static/parport0 c 99 0
mknod /tmp/static/parport1 c 99 1
probe static-node-without-ppdev QUORVIN_PARPORT=/tmp/static/parport0

insmod $modules/ppdev.ko
probe static-node-of-a-missing-port QUORVIN_PARPORT=/tmp/static/parport1
probe full-run
run full-run-data-register read-data-register /dev/parport0

# devtmpfs makes /dev/parport0 root's alone; a group of the user's opens it
# to the user, as the lp group does on a distribution.
run unprivileged-user su -s /bin/sh \
  -c "LD_LIBRARY_PATH=$hardware QUORVIN_TRACE=/results/unprivileged-user/trace $program" probe
chgrp probe /dev/parport0
chmod 0660 /dev/parport0
run user-in-the-device-group su -s /bin/sh \
  -c "LD_LIBRARY_PATH=$hardware QUORVIN_TRACE=/results/user-in-the-device-group/trace $program" \
  probe
chgrp root /dev/parport0
chmod 0600 /dev/parport0

# Two runs at once: the first holds the port in its closing pause, its key
# held back on a FIFO, while the second starts.
mkdir -p /results/first-of-two
mkfifo /tmp/key
exec 3<>/tmp/key
(LD_LIBRARY_PATH="$hardware" QUORVIN_TRACE=/results/first-of-two/trace "$program" <&3 \
  >/results/first-of-two/stdout 2>/results/first-of-two/stderr
echo $? >/results/first-of-two/status) &
waited=0
while ! grep -q 'Press any key' /results/first-of-two/stdout 2>/dev/null && [ $waited -lt 300 ]; do
  sleep 0.1
  waited=$((waited + 1))
done
# A second run that waited for the port instead of being refused would hang
# until the first ends.
probe second-of-two timeout 20
printf k >&3
wait
exec 3>&-

insmod $modules/lp.ko
probe lp-holds-port
rmmod lp

rmmod parport_pc
insmod $modules/parport_pc.ko io=0x278 irq=none
keep_port_list port-at-0x278
probe only-port-at-0x278
probe setting-by-number QUORVIN_PARPORT=0
probe setting-by-path QUORVIN_PARPORT=/dev/parport0
run setting-data-register read-data-register /dev/parport0
