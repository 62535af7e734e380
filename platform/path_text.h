#pragma once
// Paths and UTF-8 text inside the platform's own code. A path made from a
// std::string reads it in the ANSI code page on Windows; through char8_t it
// is read as UTF-8 on every system.
#include <filesystem>
#include <string>
#include <string_view>

namespace brisklet {

inline std::filesystem::path path_of_text(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string text_of_path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace brisklet
