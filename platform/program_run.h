#pragma once
// Running a program to its end for what it does, not for what it prints: an
// installer's step. Argument vector, no shell.
#include <string>
#include <vector>

#include "platform/run_directory.h"

namespace brisklet {

// Runs `argv[0]` (a path, not searched for) in `folder` and waits for it to
// end, its output and error stream appended to `log`, its input empty. The
// exit code; -1 when it could not be started (or the log not opened), -2
// when a signal ended it.
int run_program_logged(const std::vector<std::string>& argv, const Path& folder, const Path& log);

}  // namespace brisklet
