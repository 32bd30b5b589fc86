// SPDX-License-Identifier: MIT

#pragma once

class Console;
class ProgrammerDriver;

/// The programmer sits on the first parallel port.
constexpr int kBasePort = 0x378;

/// Brings the programmer behind `driver` up, reports the outcome on `console`
/// and, unless the bring-up failed, runs the three probes and prints a line for
/// each; ends with the pause. Returns the process exit code: 1 after a failed
/// bring-up, 0 after the report. The driver is never destroyed: it stays with
/// the port until the process ends.
int RunTest(ProgrammerDriver* driver, Console& console);
