#pragma once
// The controls the toolkit draws itself: labels with halo or outline, link
// labels, image toggles, and the notice a web view shows where no browser
// control can be made. UI thread only.
#include <windows.h>

#include "toolkit/win32/registry.h"

namespace tk {

// The window class of those controls.
const wchar_t* painted_control_class();
// The control id a control's window was given.
ControlId control_id_of(HWND control);
// Opens the address in the player's web browser (nothing for an empty one).
void open_in_browser(const std::string& address);

}  // namespace tk
