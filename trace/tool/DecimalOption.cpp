// SPDX-License-Identifier: MIT

#include "DecimalOption.h"

#include <optional>

#include "text/Digits.h"

// Turns an option's text into a bounded integer. The callback that AddDecimalOption registers
// passes the text to ReadDecimal, which reports a fault as a string, and throws that string as a
// CLI11 validation error under the option's name. The target is assigned only after both bounds
// hold.
std::string ReadDecimal(const std::string& text, std::int64_t lowest, std::int64_t highest,
                        std::int64_t& value) {
  // Every bound the tool's options set lies at or above 0: digits alone.
  const std::optional<std::uint64_t> read =
      text::ReadNumber(text, 10, static_cast<std::uint64_t>(highest));
  if (!read || static_cast<std::int64_t>(*read) < lowest) {
    return "Value " + text + " not in range " + std::to_string(lowest) + " to " +
           std::to_string(highest);
  }
  value = static_cast<std::int64_t>(*read);
  return {};
}

CLI::Option* AddDecimalOption(CLI::App& command, const std::string& name, std::int64_t& value,
                              std::int64_t lowest, std::int64_t highest, const std::string& kind,
                              const std::string& description) {
  // The callback runs during parsing, after this function has returned: name and bounds are
  // copied, while value must outlive the parse.
  const auto take = [&value, name, lowest, highest](const std::string& text) {
    const std::string fault = ReadDecimal(text, lowest, highest, value);
    if (!fault.empty()) {
      throw CLI::ValidationError(name, fault);
    }
  };
  return command.add_option_function<std::string>(name, take, description)->type_name(kind);
}
