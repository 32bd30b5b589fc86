// SPDX-License-Identifier: MIT

#include "OutputFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "TraceInput.h"
#include "platform/StandardStreams.h"
#include "text/Escaped.h"

namespace {

// Creates and writes output files, and refuses outputs that would overwrite the trace or each
// other. MakeOutputs first creates missing files empty, so that paths can be compared by the file
// they reach; WriteOutput then truncates and fills them. Both return a fault as text, empty on
// success.
std::string CannotCreate(const std::string& path) {
  return "cannot create " + text::ShownName(path) + ": " + std::strerror(errno);
}

}  // namespace

std::string WriteOutput(const std::string& path, const std::function<void(std::ostream&)>& write) {
  if (path == "-") {
    write(std::cout);
    std::cout.flush();
    return std::cout ? std::string() : "cannot write standard output";
  }
  // Cleared so that the message after close() cannot name an older error; if it is still 0 then,
  // the cause is left out.
  errno = 0;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    return CannotCreate(path);
  }
  write(file);
  // Closing flushes what is still buffered, so a full disk may show only here; the stream is
  // tested afterwards.
  file.close();
  if (!file) {
    return "cannot write " + text::ShownName(path) +
           (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
  }
  return {};
}

namespace {

/// Whether writing `outputPath` would write over the trace at `tracePath`
/// ("-": the file standard input reads). Only a file there is written over:
/// a FIFO or a device is not.
bool OverwritesTrace(const std::string& outputPath, const std::string& tracePath) {
  std::error_code failed;
  if (outputPath.empty() || outputPath == "-" ||
      !std::filesystem::is_regular_file(outputPath, failed)) {
    return false;
  }
  // equivalent() compares the files themselves, not their names, so hard links and symbolic links
  // to the trace match. If it fails, the answer is false.
  return tracePath == "-" ? platform::StandardInputReads(outputPath)
                          : std::filesystem::equivalent(outputPath, tracePath, failed);
}

}  // namespace

std::string MakeOutputs(const std::string& tracePath, const std::string& outputPath,
                        const std::string& savePath) {
  // Holds only files created by this call, so undoing a refusal leaves files that were there
  // before.
  std::vector<std::filesystem::path> made;
  std::string refused;
  std::error_code failed;
  for (const std::string& path : {outputPath, savePath}) {
    // What is there is opened once, when it is written: a FIFO would wait
    // for its reader.
    if (refused.empty() && !path.empty() && path != "-" && !std::filesystem::exists(path, failed)) {
      errno = 0;
      // Opening creates the file empty, and the temporary stream closes it at once.
      if (!std::ofstream(path, std::ios::binary)) {
        refused = CannotCreate(path);
      } else {
        // remove() deletes a link rather than its target, so the resolved path is kept.
        made.push_back(std::filesystem::canonical(path, failed));  // at a link's end
      }
    }
    if (refused.empty() && OverwritesTrace(path, tracePath)) {
      refused = text::ShownName(path) + ": the output would write over the trace " +
                TraceName(tracePath);
    }
  }
  // If both paths are "a.vcd", the first round creates it, the second finds it there, and this
  // test refuses the pair.
  if (refused.empty() && !savePath.empty() &&
      std::filesystem::equivalent(savePath, outputPath, failed)) {
    refused =
        "--gtkw: the save file would write over the VCD it opens: " + text::ShownName(savePath);
  }
  if (!refused.empty()) {
    for (const std::filesystem::path& file : made) {
      std::filesystem::remove(file, failed);
    }
  }
  return refused;
}

bool StandardOutputWrittenOrSay() {
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "quorvin-trace: cannot write standard output\n";
    return false;
  }
  return true;
}
