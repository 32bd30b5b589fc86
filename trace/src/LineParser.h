// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

#include "trace/PortAccess.h"

namespace trace {

/// Reads one trace line, without its LF, into `access`. Returns an empty
/// string, or what is wrong with the line. With `cut`, the line is the start
/// of one whose end is missing: it is right when some trace line starts so.
std::string ParseLine(std::string_view line, bool cut, PortAccess& access);

}  // namespace trace
