#pragma once

#include <string>

#include "chip/Probes.h"

/// The report line of probe `number` (1 to 3), line end included, such as
/// "#1: [00]=0x1F; [01]=0x07\n" for a result of 0x071F.
std::string ProbeReportLine(int number, ProbeResult result);
