#include "platform/open_path.h"

// clang-format off
#include <windows.h>  // first: shellapi.h needs its types
#include <shellapi.h>
// clang-format on

#include "platform/windows/wide_text.h"

namespace brisklet {

// The shell's own opener: Explorer for a folder, the player's browser for
// an address. It returns at once; the target is never a command line.
bool open_with_desktop(const std::string& target) {
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", wide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;  // the documented success threshold
}

}  // namespace brisklet
