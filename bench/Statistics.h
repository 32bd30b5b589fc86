// SPDX-License-Identifier: MIT

#pragma once

#include <algorithm>
#include <vector>

/// The value at `fraction` (0 to 1) of the sorted samples.
inline double Quantile(std::vector<double> samples, double fraction) {
  if (samples.empty()) {
    return 0.0;
  }
  std::sort(samples.begin(), samples.end());
  const auto last = static_cast<double>(samples.size() - 1);
  return samples[static_cast<std::size_t>(fraction * last + 0.5)];
}
