#pragma once
// Starts the game: no shell, the run directory as its current directory, and
// APPDATA = run directory + "/" in its environment only.
#include <string>
#include <vector>

namespace brisklet {

// True when the program was started (exec succeeded); the launcher does not wait.
bool start_game_process(const std::vector<std::string>& argv);

}  // namespace brisklet
