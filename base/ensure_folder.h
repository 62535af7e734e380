#pragma once
// Making a folder ready before files are placed in it.
#include <filesystem>
#include <system_error>

#include "base/dir_layout.h"

namespace brisklet {

// Creates the folder and every missing folder above it. A failure shows later,
// when a file cannot be written there.
inline void EnsureFolderPath(const Path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
}

}  // namespace brisklet
