#pragma once
// Windows hands a new process one command line, not a list of arguments;
// the program's runtime splits it again. This writes the line that splits
// back into exactly the arguments given.
#include <optional>
#include <string>
#include <vector>

namespace brisklet {

// The program (quoted when it holds a space or a tab), then each argument,
// quoted where it is empty or holds a space, a tab, a line break or a quote,
// with the backslashes before a quote and before the closing quote doubled.
// Nothing for an empty vector, or a program name holding a quote, which no
// runtime reads back.
std::optional<std::string> windows_command_line(const std::vector<std::string>& argv);

}  // namespace brisklet
