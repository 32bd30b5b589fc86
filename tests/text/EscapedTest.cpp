// SPDX-License-Identifier: MIT
//
// How a value or a name is shown in a message of one line.

#include <gtest/gtest.h>

#include <string>

#include "text/Escaped.h"

namespace {

struct EscapeCase {
  std::string text;
  std::string shown;
};

TEST(EscapedValue, WritesEveryByteThatWouldBreakTheLineOrTheQuotingAsAnEscape) {
  const EscapeCase cases[] = {
      {"", ""},
      {"/dev/parport0", "/dev/parport0"},
      {" !~", " !~"},  // the printable ends stay
      {"a\\b", "a\\\\b"},
      {"say \"1\"", "say \\\"1\\\""},
      {"1\n2\r3\t4", "1\\n2\\r3\\t4"},
      {"\x01\x1b[2J\x1f\x7f", "\\x01\\x1b[2J\\x1f\\x7f"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x0b\x0c", "\\x0b\\x0c"},  // lower-case hexadecimal digits
      // UTF-8 stays readable; so do other bytes from 0x80 up.
      {"/media/b\xc3\xa4r/\xe2\x82\xac", "/media/b\xc3\xa4r/\xe2\x82\xac"},
      {"\x80\xff", "\x80\xff"},
  };
  for (const EscapeCase& c : cases) {
    EXPECT_EQ(text::EscapedValue(c.text), c.shown) << c.shown;
  }
}

TEST(ShownName, EscapesWhatBreaksTheLineAndLeavesFolderSeparators) {
  EXPECT_EQ(text::ShownName("C:\\users\\a \"b\"\\trace.txt"), "C:\\users\\a \"b\"\\trace.txt");
  EXPECT_EQ(text::ShownName("/tmp/no\nsuch\x1b[2J\x7f"), "/tmp/no\\nsuch\\x1b[2J\\x7f");
}

TEST(QuotedValue, PutsTheEscapedValueBetweenDoubleQuotes) {
  EXPECT_EQ(text::QuotedValue(""), "\"\"");
  EXPECT_EQ(text::QuotedValue("parport1"), "\"parport1\"");
  EXPECT_EQ(text::QuotedValue("1\"\n"), "\"1\\\"\\n\"");
}

}  // namespace
