#pragma once
// What the system's browser control asks of the window it is placed in: the
// container sides of OLE in-place activation, kept to what an embedded page
// needs (no menus, toolbars or undo). UI thread only.
#include <windows.h>
// After windows.h, which it needs.
#include <ole2.h>

namespace tk {

// A new site for an object shown in `window`, with one reference.
IOleClientSite* new_browser_site(HWND window);

}  // namespace tk
