#pragma once
// What a frame window hands on to its controls: their commands, notices and
// colours. UI thread only.
#include <windows.h>

namespace tk {

class FrameWindow;

// A native control's command (a button pressed, an entry picked).
void control_command(FrameWindow& window, HWND control, int code);
// A native control's notice (the list view asking for a cell); its result.
LRESULT control_notify(FrameWindow& window, const NMHDR& notice);
// The text colour and background of a native control drawn over the window's picture.
HBRUSH control_colour(FrameWindow& window, HDC dc, HWND control);

}  // namespace tk
