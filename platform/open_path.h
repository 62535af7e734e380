#pragma once
// Hands a folder or a web address to the desktop (xdg-open; on Windows the
// shell's open action), without a shell and without waiting for it.
#include <string>

namespace brisklet {

// True when the opener was started. The target is passed as one argument.
bool open_with_desktop(const std::string& target);

}  // namespace brisklet
