#pragma once
// What the desktop's clipboard holds as text, as another program pasting it
// would read it. UI thread only.
#include <string>

namespace brisklet::test {

std::string clipboard_text();

}  // namespace brisklet::test
