// SPDX-License-Identifier: MIT

#pragma once

#include <string>

#include "chip/Probes.h"

/// The report line of probe `number` (1 to 3), line end included, such as
/// "#1: [00]=0x1F; [01]=0x07\n" for a result of 0x071F.
std::string ProbeReportLine(int number, ProbeResult result);

/// The message after the report when probe 1 (the manufacturer and device
/// bytes) read both bytes 0x00 or both 0xFF, line end included, such as
/// "quorvin-probe: no chip answered (#1 read 0xFF 0xFF): check the
/// programmer's power, its cable and the port\n"; empty for any other result.
std::string NoChipAnsweredMessage(ProbeResult identification);
