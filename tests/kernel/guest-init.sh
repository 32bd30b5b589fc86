#!/bin/busybox sh
# SPDX-License-Identifier: MIT
#
# The emulated PC's first process: sets up the few file systems the cases
# need, runs the case script, sends its results to the host on the second
# serial line and powers the machine off.
/bin/busybox --install -s /bin
export PATH=/bin
mkdir -p /proc /sys /dev /tmp /results /etc
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
chmod 1777 /tmp
# The user the unprivileged case runs as.
echo 'probe:x:1000:1000::/tmp:/bin/sh' >/etc/passwd
echo 'probe:x:1000:' >/etc/group

# The settings of the host's test environment that the programs heed.
. /environment
sh /cases.sh >/results/cases.log 2>&1

# The line is raw, so that the archive's line ends arrive as they were sent.
stty -F /dev/ttyS1 raw -echo
(cd /results && find . | cpio -o -H newc 2>/dev/null | base64) >/dev/ttyS1
sync
poweroff -f
