// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace platform {

/// Gives each of standard input, output and error that the process was
/// started without the null device, so that the next file or device opened
/// can never take its place and receive what is meant for the console.
void OpenClosedStandardStreams();

/// Makes a write past the process's file size limit (ulimit -f) fail with
/// "File too large", which the writer reports as any write that failed,
/// where the limit's signal (SIGXFSZ) would end the process without a word:
/// the signal is ignored where it is at its default; a disposition the
/// process was given stays. Nothing where files have no such limit.
void FailWritesPastTheSizeLimit();

/// Makes standard input and output carry bytes as they are, as a file does:
/// where the C runtime translates line ends (Windows text mode takes CR LF in
/// for LF and writes each LF out as CR LF), it no longer does.
void UseBinaryStandardStreams();

/// Whether standard input reads the file at `path`, under whatever name or
/// link; false where nothing is at `path`.
bool StandardInputReads(const std::string& path);

}  // namespace platform
