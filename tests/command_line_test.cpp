#include "platform/command_line.h"

#include <gtest/gtest.h>

using namespace brisklet;

TEST(WindowsCommandLine, QuotesWhatTheRuntimeWouldSplitOrLose) {
  const struct {
    std::vector<std::string> argv;
    std::string line;
  } cases[] = {
      {{"C:\\Java\\bin\\javaw.exe", "-Xmx1024m"}, "C:\\Java\\bin\\javaw.exe -Xmx1024m"},
      {{"C:\\Program Files\\Java\\bin\\javaw.exe", "a"}, "\"C:\\Program Files\\Java\\bin\\javaw.exe\" a"},
      {{"java", ""}, "java \"\""},
      {{"java", "two words", "tab\there"}, "java \"two words\" \"tab\there\""},
      {{"java", "say \"hi\""}, "java \"say \\\"hi\\\"\""},
      // Backslashes are literal unless a quote follows them.
      {{"java", "C:\\games\\.minecraft\\"}, "java C:\\games\\.minecraft\\"},
      {{"java", "C:\\my games\\"}, "java \"C:\\my games\\\\\""},
      {{"java", "a\\\\\"b"}, "java \"a\\\\\\\\\\\"b\""},
      {{"java", "版本 1.20"}, "java \"版本 1.20\""},
  };
  for (const auto& c : cases) EXPECT_EQ(windows_command_line(c.argv), c.line) << c.line;
}

TEST(WindowsCommandLine, RefusesWhatNoRuntimeReadsBack) {
  EXPECT_FALSE(windows_command_line({}));
  EXPECT_FALSE(windows_command_line({"C:\\odd\"name\\java.exe", "x"}));
}
