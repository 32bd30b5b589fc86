// SPDX-License-Identifier: MIT

#pragma once

// The folders the Windows loader of this program looks for a library in, in
// this order, each by full path.

#include <string>

namespace platform {

/// The folder of the process's executable, with its closing backslash. The
/// path is read into a buffer of `firstBufferSize` characters (by default
/// MAX_PATH) that grows until the whole path fits. Empty when it cannot be
/// read.
std::wstring ProgramFolder(unsigned long firstBufferSize = 260);

/// The system folder, with its closing backslash; empty when it cannot be
/// read. A 32-bit program on 64-bit Windows is given its own, SysWOW64, which
/// holds the 32-bit DLLs.
std::wstring SystemFolder();

}  // namespace platform
