// SPDX-License-Identifier: MIT

#include "SpanOption.h"

CLI::Option* AddSpanOption(CLI::App& command, const std::string& name, Span& span,
                           std::int64_t highest, const std::string& kind,
                           const std::string& description) {
  const auto take = [&span, name, highest](const std::string& text) {
    // The one thing CLI11 does not do: split the value at its dash.
    const std::size_t dash = text.find('-');
    const std::string ends[] = {text.substr(0, dash),
                                dash == std::string::npos ? text : text.substr(dash + 1)};
    const CLI::Range range(std::int64_t{1}, highest);
    std::int64_t* const values[] = {&span.first, &span.last};
    for (int i = 0; i < 2; ++i) {
      std::string end = ends[i];
      const std::string fault = range(end);
      if (!fault.empty()) {
        throw CLI::ValidationError(name, fault);
      }
      CLI::detail::lexical_cast(ends[i], *values[i]);
    }
    if (span.first > span.last) {
      throw CLI::ValidationError(name, text + " ends before it starts");
    }
  };
  return command.add_option_function<std::string>(name, take, description)->type_name(kind);
}
