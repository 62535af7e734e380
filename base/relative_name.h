#pragma once
// Names from outside (index members, download lists) that become paths below
// a folder.
#include <string_view>

namespace brisklet {

// True when the name, joined below a folder, would not stay below it: empty,
// absolute (a leading "/" or "\", or a drive letter and colon), or holding a
// ".." segment between separators of either kind.
bool leaves_folder(std::string_view name);

}  // namespace brisklet
