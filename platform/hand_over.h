#pragma once
// Handing the running launcher over to a new build of itself: the new build
// takes the place of the running executable and starts where the old one
// ran, with its arguments, so the player sees the new build start. On Linux
// one rename in its folder puts it in place and the process execs it; on
// Windows, where a running .exe can be renamed but not replaced, the old
// one is renamed aside, the new one started, and the old process ends. The
// new build is opened once; from then on it is reached only through that
// opening, and the copy put in place is started through its own opening
// (Linux) or held unchangeable until it has started (Windows), so what is
// checked is what starts.
#include <string>

#include "platform/open_file.h"

namespace brisklet {

// Opens the new build for reading and removes its name (on Windows when the
// opening closes; nobody may put a file under it meanwhile), so that nothing
// put under that name later is ever started. Not open when it cannot be read.
OpenFile open_new_build(const Path& file);

// True when the open build is a program for this machine's architecture,
// word size and byte order (its ELF or PE header says so). A shared library
// is not one.
bool is_executable_for_this_machine(const OpenFile& build);

// When the opened build is an executable for this machine, puts a copy of it
// in place of the running executable and starts that copy in place of this
// process, with the arguments this process was started with, `working_dir`
// as its current folder. Returns only when that failed, with the reason;
// the old executable is then as it was and this process goes on.
std::string hand_over(const OpenFile& new_build, const Path& working_dir);

// Removes what an earlier hand-over had to leave: the build it replaced,
// which Windows keeps while it runs. Nothing to do on Linux. Called at start.
void remove_replaced_build();

}  // namespace brisklet
