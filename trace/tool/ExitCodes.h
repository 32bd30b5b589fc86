// SPDX-License-Identifier: MIT

#pragma once

/// The trace matches, or the command did what it was asked.
constexpr int kExitOk = 0;
/// `check`: the trace differs from the complete run.
constexpr int kExitMismatch = 1;
/// A trace that cannot be read, an output that cannot be written, or a
/// command line that makes no sense.
constexpr int kExitBadInput = 2;
