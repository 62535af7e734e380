#pragma once
// For the platform's own code: where a write through a name lands.
#include <filesystem>

namespace brisklet {

// The file itself, or the end of its chain of symbolic links; empty for a
// chain that loops.
std::filesystem::path final_target(const std::filesystem::path& file);

}  // namespace brisklet
