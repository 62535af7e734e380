#pragma once
// Starts the game: no shell, the run directory as its current directory, and
// APPDATA = the run directory and a separator ("/", on Windows a backslash) in its
// environment only. On Windows the arguments become one command line quoted
// so that the game's runtime splits it back into exactly these arguments.
#include <string>
#include <vector>

namespace brisklet {

// True when the program was started (exec succeeded); the launcher does not wait.
bool start_game_process(const std::vector<std::string>& argv);

}  // namespace brisklet
