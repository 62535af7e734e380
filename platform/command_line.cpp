#include "platform/command_line.h"

namespace brisklet {
namespace {

bool needs_quotes(const std::string& argument) {
  return argument.empty() || argument.find_first_of(" \t\n\v\"") != std::string::npos;
}

// A backslash is literal unless a quote follows it: a run of n before a
// quote becomes 2n + 1 (each doubled, then one for the quote itself), and a
// run at the end 2n, so the closing quote stays a closing quote.
void append_quoted(std::string& line, const std::string& argument) {
  if (!needs_quotes(argument)) {
    line += argument;
    return;
  }
  line += '"';
  size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, '\\');
  line += '"';
}

}  // namespace

std::optional<std::string> windows_command_line(const std::vector<std::string>& argv) {
  // The program name is read up to its closing quote with no escapes at all.
  if (argv.empty() || argv[0].find('"') != std::string::npos) return std::nullopt;
  std::string line;
  if (argv[0].find_first_of(" \t") != std::string::npos || argv[0].empty())
    line = '"' + argv[0] + '"';
  else
    line = argv[0];
  for (size_t i = 1; i < argv.size(); ++i) {
    line += ' ';
    append_quoted(line, argv[i]);
  }
  return line;
}

}  // namespace brisklet
