#include "launch/placeholder_fill.h"

namespace brisklet {

std::string fill_placeholders_once(std::string_view text, const PlaceholderValues& values) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find("${", at);
    if (open == std::string_view::npos) break;
    const size_t close = text.find('}', open + 2);
    if (close == std::string_view::npos) break;
    out.append(text, at, open - at);
    auto value = values.find(text.substr(open + 2, close - open - 2));
    if (value != values.end()) {
      out += value->second;
      at = close + 1;
    } else {
      out += "${";  // not ours: kept, and what follows is still looked at
      at = open + 2;
    }
  }
  out.append(text, at);
  return out;
}

}  // namespace brisklet
