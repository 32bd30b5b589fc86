// SPDX-License-Identifier: MIT

#include "app/ProbeReport.h"

#include <cstdio>

std::string ProbeReportLine(int number, ProbeResult result) {
  char line[48];
  const int length = std::snprintf(line, sizeof line, "#%d: [00]=0x%.2X; [01]=0x%.2X\n", number,
                                   static_cast<unsigned int>(result & 0xFF),
                                   static_cast<unsigned int>(result >> 8));
  return std::string(line, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::string NoChipAnsweredMessage(ProbeResult identification) {
  // No manufacturer has the code 0x00 or 0xFF: a bus that nothing drives
  // reads one of them on every line, so both bytes come back alike.
  const unsigned int manufacturer = identification & 0xFF;
  const unsigned int device = identification >> 8;
  if (manufacturer != device || (manufacturer != 0x00 && manufacturer != 0xFF)) {
    return "";
  }
  char message[128];
  const int length = std::snprintf(message, sizeof message,
                                   "quorvin-probe: no chip answered (#1 read 0x%.2X 0x%.2X): check "
                                   "the programmer's power, its cable and the port\n",
                                   manufacturer, device);
  return std::string(message, length > 0 ? static_cast<std::size_t>(length) : 0);
}
