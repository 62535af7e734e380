#pragma once
// The controls the toolkit draws itself: labels with halo or outline, link
// labels, image toggles, and the notice a web view shows where no browser
// control can be made. UI thread only.
#include <windows.h>

#include "toolkit/win32/registry.h"

namespace Gdiplus {
class Graphics;
}

namespace tk {

// The window class of those controls.
const wchar_t* painted_control_class();
// Draws the window's shown group boxes, as part of its background, with
// `origin` of the window at (0, 0) of `g`.
void draw_group_boxes(Gdiplus::Graphics& g, WindowId window, POINT origin);
// Has a painted control drawn again, and what shows it: a group box is
// drawn by every control over it, a label by the labels over it.
void repaint_painted(const ControlEntry& e);
// The control id a control's window was given.
ControlId control_id_of(HWND control);
// Opens the address in the player's web browser (nothing for an empty one).
void open_in_browser(const std::string& address);

}  // namespace tk
