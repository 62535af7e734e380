#pragma once
// Text cut into pieces at a separator.
#include <string>
#include <string_view>
#include <vector>

namespace brisklet {

// The pieces between separators; empty pieces are dropped.
std::vector<std::string> split_skipping_empty(std::string_view text, std::string_view separator);

}  // namespace brisklet
