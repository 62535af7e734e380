#pragma once
// Names that come from the network and become a folder below versions/.
#include <string_view>

namespace brisklet {

// True for a name that stays one folder below versions/: not empty, not ".",
// no "/" or "\", no "..". Anything else could point elsewhere.
inline bool is_plain_folder_name(std::string_view name) {
  return !name.empty() && name != "." && name.find_first_of("/\\") == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

}  // namespace brisklet
