#pragma once
// Where a path meets text. The program's text is UTF-8; a path made from a
// plain std::string, or turned back with .string(), goes through the system's
// narrow code page instead, which on Windows is not UTF-8 and turns "版本" into
// one character per byte. Every path made from text, and every path shown,
// written or compared as text, goes through these two.
#include <string>
#include <string_view>

#include "platform/run_directory.h"

namespace brisklet {

// "/" in the text becomes the system's own separator, so a path shown or put
// on a command line reads one way throughout.
inline Path path_from_utf8(std::string_view text) {
  return Path(std::u8string(text.begin(), text.end())).make_preferred();
}

inline std::string utf8_of_path(const Path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace brisklet
