// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"

namespace {

Request Read(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "quorvin-probe");
  return ReadRequest(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLine, OnlyTheInformationRequestsStopTheTest) {
  EXPECT_EQ(Read({}), Request::RunTest);
  EXPECT_EQ(Read({"0x278", "-v", "help", "--helpme", "-H", "/help"}), Request::RunTest);
  EXPECT_EQ(Read({"--help"}), Request::ShowHelp);
  EXPECT_EQ(Read({"x", "-h"}), Request::ShowHelp);
  EXPECT_EQ(Read({"/?"}), Request::ShowHelp);
  EXPECT_EQ(Read({"--version"}), Request::ShowVersion);
  EXPECT_EQ(Read({"--version", "--help"}), Request::ShowVersion) << "the first one decides";
}

TEST(CommandLine, TheHelpSaysWhatTheToolTouchesAndHowItEnds) {
  const std::string help = HelpText();
  for (const char* part : {"0x378", "\"io\"", "libio.so", "io.dll", "0x80", "Exit status",
                           "no chip answered", "0x00 0x00 or 0xFF 0xFF"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

}  // namespace
