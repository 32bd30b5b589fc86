// SPDX-License-Identifier: MIT

#include "SpanOption.h"

#include "DecimalOption.h"

// Registers an option that takes one number or two joined by a dash, and stores both ends in a
// Span that must outlive the parse.
CLI::Option* AddSpanOption(CLI::App& command, const std::string& name, Span& span,
                           std::int64_t highest, const std::string& kind,
                           const std::string& description) {
  const auto take = [&span, name, highest](const std::string& text) {
    const std::size_t dash = text.find('-');
    // Without a dash, substr(0, npos) is the whole text: "7" gives 7 and 7, "3-9" gives 3 and 9.
    const std::string ends[] = {text.substr(0, dash),
                                dash == std::string::npos ? text : text.substr(dash + 1)};
    std::int64_t* const values[] = {&span.first, &span.last};
    for (int i = 0; i < 2; ++i) {
      const std::string fault = ReadDecimal(ends[i], 1, highest, *values[i]);
      if (!fault.empty()) {
        throw CLI::ValidationError(name, fault);
      }
    }
    // Both ends are already stored here, so "9-3" throws with the span holding 9 and 3.
    if (span.first > span.last) {
      throw CLI::ValidationError(name, text + " ends before it starts");
    }
  };
  return command.add_option_function<std::string>(name, take, description)->type_name(kind);
}
