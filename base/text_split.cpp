#include "base/text_split.h"

#include <algorithm>

namespace brisklet {

std::vector<std::string> split_skipping_empty(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = std::min(text.find(separator, start), text.size());
    if (end > start) pieces.emplace_back(text.substr(start, end - start));
    start = end + separator.size();
  }
  return pieces;
}

}  // namespace brisklet
