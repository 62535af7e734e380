#pragma once
// Handing the running launcher over to a new build of itself: the new build
// takes the place of the running executable (one rename in its folder) and
// replaces the running process (exec), so the player sees the new build
// start where the old one ran.
#include <string>

#include "base/dir_layout.h"

namespace brisklet {

// True when the file is an ELF executable (or position-independent one) for
// this machine's architecture, word size and byte order.
bool is_executable_for_this_machine(const Path& file);

// Puts a copy of `new_build` in place of the running executable and execs it
// with the arguments this process was started with, `working_dir` as its
// current folder. Returns only when that failed, with the reason; the old
// executable is then as it was and this process goes on.
std::string hand_over(const Path& new_build, const Path& working_dir);

}  // namespace brisklet
