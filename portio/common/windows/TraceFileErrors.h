// SPDX-License-Identifier: MIT

#pragma once

namespace portio {

/// The cause of the Windows call that just failed, as the C library numbers
/// it (ENOENT, ENAMETOOLONG, ...), or TraceFile::kInUse for a file open
/// elsewhere, so that the trace's messages name the causes as on Linux.
int ErrorOfLastCall();

}  // namespace portio
