#pragma once
// ASCII letter case, the way file names, INI names and protocol words compare:
// only A–Z change, so bytes of a multi-byte character are never touched.
#include <algorithm>
#include <string>
#include <string_view>

namespace brisklet {

inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string ascii_lower(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = ascii_lower(c);
  return lowered;
}

inline bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

}  // namespace brisklet
