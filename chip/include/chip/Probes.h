// SPDX-License-Identifier: MIT

#pragma once

class FlashChip;

/// Two bytes read by a probe: the first in the low byte, the second in the
/// high byte.
using ProbeResult = unsigned short;

/// Opens chip access, resets the chip, enters identification mode and reads
/// the manufacturer and device bytes. Leaves access open and the chip in
/// identification mode. Must run first.
ProbeResult Probe1(FlashChip& chip);

/// Reads the bottom and top block status as identification mode shows them,
/// then sends the six-cycle 0x80/0x40 command and leaves identification mode.
/// Must follow Probe1.
ProbeResult Probe2(FlashChip& chip);

/// Enters identification mode again, reads the bottom and top block status as
/// they stand after Probe2's command, leaves identification mode and closes
/// chip access. Must follow Probe2.
ProbeResult Probe3(FlashChip& chip);
