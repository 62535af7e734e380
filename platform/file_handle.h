#pragma once
// The system's handle of an open file or folder: a descriptor on Linux, a
// HANDLE on Windows. Both fit one integer, and both systems give -1 for
// "none" (INVALID_HANDLE_VALUE is -1 there).
#include <cstdint>

namespace brisklet {

using FileHandle = std::intptr_t;

inline constexpr FileHandle no_file = -1;

}  // namespace brisklet
