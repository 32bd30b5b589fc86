#pragma once

class Console;
class ProgrammerDriver;

/// The programmer sits on the first parallel port.
constexpr int kBasePort = 0x378;

/// Brings the programmer behind `driver` up and reports on `console`, ending
/// with the pause. Returns the process exit code: 1 after a failed bring-up,
/// 0 otherwise. The driver is never destroyed: it stays with the port until
/// the process ends.
int RunTest(ProgrammerDriver* driver, Console& console);
