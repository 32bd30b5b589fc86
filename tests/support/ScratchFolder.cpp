// SPDX-License-Identifier: MIT

#include <fstream>
#include <random>
#include <sstream>

#include "ProgramRunner.h"

namespace testing_support {

namespace fs = std::filesystem;

// Gives a test its own new folder under the system's temporary directory, removed with its
// contents on destruction; the free functions read a file whole and split text into lines.
ScratchFolder::ScratchFolder() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const fs::path root = fs::temp_directory_path();
  for (;;) {
    path = root / ("quorvin-test-" + std::to_string(random()));
    // False means the folder already exists, so another number is drawn; other errors throw.
    if (fs::create_directory(path)) {
      return;
    }
  }
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path, ignored);
}

fs::path ScratchFolder::Copy(const fs::path& file, const std::string& name) const {
  const fs::path target = path / (name.empty() ? file.filename() : fs::path(name));
  fs::copy_file(file, target, fs::copy_options::overwrite_existing);
  return target;
}

fs::path ScratchFolder::Write(const std::string& name, const std::string& text) const {
  const fs::path target = path / name;
  std::ofstream(target, std::ios::binary) << text;
  return target;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // "a\n\nb\n" gives "a", "", "b": a final newline adds no empty line.
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

}  // namespace testing_support
