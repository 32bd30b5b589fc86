// SPDX-License-Identifier: MIT

#pragma once

#include <ostream>
#include <string>

namespace testing_support {

/// A row of a table of test cases, shown and named by its `name`: derive the
/// row from it, and pass CaseName to INSTANTIATE_TEST_SUITE_P.
struct NamedCase {
  const char* name;
};

inline std::ostream& operator<<(std::ostream& out, const NamedCase& row) { return out << row.name; }

/// Names each test of a table after its row.
struct CaseName {
  template <class ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    return info.param.name;
  }
};

}  // namespace testing_support
