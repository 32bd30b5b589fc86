#include "TraceLine.h"

#include <cstdint>

namespace portio {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::size_t PutDecimal(std::int64_t value, char* out) {
  // Digits of the magnitude in reverse, in unsigned arithmetic so that the
  // most negative count has one too.
  std::uint64_t magnitude =
      value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  char reversed[20];
  std::size_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  std::size_t length = 0;
  if (value < 0) {
    out[length++] = '-';
  }
  while (count > 0) {
    out[length++] = reversed[--count];
  }
  return length;
}

std::size_t PutHex(unsigned int value, int digits, char* out) {
  for (int i = 0; i < digits; ++i) {
    out[i] = kHexDigits[(value >> (4 * (digits - 1 - i))) & 0xFU];
  }
  return static_cast<std::size_t>(digits);
}

std::size_t PutText(const char* text, char* out) {
  std::size_t length = 0;
  while (text[length] != '\0') {
    out[length] = text[length];
    ++length;
  }
  return length;
}

}  // namespace

std::size_t FormatTraceLine(const PortAccess& access, char (&line)[kMaxTraceLine]) {
  std::size_t length = PutDecimal(access.nanoseconds, line);
  length += PutText(access.isWrite ? " out " : " in ", line + length);
  length += PutHex(access.port, 4, line + length);
  line[length++] = ' ';
  length += PutHex(access.value, 2, line + length);
  line[length++] = '\n';
  return length;
}

}  // namespace portio
