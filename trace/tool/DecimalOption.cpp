// SPDX-License-Identifier: MIT

#include "DecimalOption.h"

#include <charconv>
#include <system_error>

std::string ReadDecimal(const std::string& text, std::int64_t lowest, std::int64_t highest,
                        std::int64_t& value) {
  std::int64_t read = 0;
  const char* const end = text.data() + text.size();
  const bool digitsAlone =
      !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  if (!digitsAlone || std::from_chars(text.data(), end, read).ec != std::errc() || read < lowest ||
      read > highest) {
    return "Value " + text + " not in range " + std::to_string(lowest) + " to " +
           std::to_string(highest);
  }
  value = read;
  return {};
}

CLI::Option* AddDecimalOption(CLI::App& command, const std::string& name, std::int64_t& value,
                              std::int64_t lowest, std::int64_t highest, const std::string& kind,
                              const std::string& description) {
  const auto take = [&value, name, lowest, highest](const std::string& text) {
    const std::string fault = ReadDecimal(text, lowest, highest, value);
    if (!fault.empty()) {
      throw CLI::ValidationError(name, fault);
    }
  };
  return command.add_option_function<std::string>(name, take, description)->type_name(kind);
}
