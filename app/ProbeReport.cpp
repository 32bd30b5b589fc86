#include "app/ProbeReport.h"

#include <cstdio>

std::string ProbeReportLine(int number, ProbeResult result) {
  char line[48];
  const int length = std::snprintf(line, sizeof line, "#%d: [00]=0x%.2X; [01]=0x%.2X\n", number,
                                   static_cast<unsigned int>(result & 0xFF),
                                   static_cast<unsigned int>(result >> 8));
  return std::string(line, length > 0 ? static_cast<std::size_t>(length) : 0);
}
