#pragma once
// The program's own code runs from the toolkit's events: clicks, selection
// changes, a window's messages. Nothing may escape it into the window system's
// event dispatch, which cannot pass an exception on. UI thread only.
#include <functional>

#include "toolkit/toolkit.h"

namespace tk {

// Runs the handler. What it throws is shown in a message box over `window`
// and ends the event there; the program goes on.
void run_handler(WindowId window, const std::function<void()>& handler);

}  // namespace tk
