// SPDX-License-Identifier: MIT

#pragma once

// Windows only: the folders the Windows loader of this program looks for a
// library in, in this order, each by full path; the port library looks for
// InpOut in the same ones and names them in its lines.

#include <string>

namespace platform {

/// The folder of the process's executable, with its closing backslash. The
/// path is read into a buffer of `firstBufferSize` characters (by default
/// MAX_PATH) that grows until the whole path fits. Empty when it cannot be
/// read.
std::wstring ProgramFolder(unsigned long firstBufferSize = 260);

/// The system folder, with its closing backslash; empty when it cannot be
/// read. A 32-bit program on 64-bit Windows is given its own, SysWOW64, which
/// holds the 32-bit DLLs, by that name, as Explorer shows it: the name
/// System32, which Windows redirects there for such a program, would send a
/// user who follows a message to the 64-bit DLLs' folder.
std::wstring SystemFolder();

}  // namespace platform
