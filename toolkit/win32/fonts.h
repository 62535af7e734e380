#pragma once
// The fonts the windows name ("宋体", "微软雅黑"), mapped to one installed here.
#include <windows.h>

#include <string>

#include "toolkit/toolkit.h"

namespace tk {

// The font of a style, made once and kept.
HFONT font_of(const Style& style);
// The face a window draws with for this name: the name itself when installed,
// else an installed CJK face.
std::wstring installed_face(const std::string& name);

}  // namespace tk
