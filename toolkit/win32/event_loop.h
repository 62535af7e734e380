#pragma once
// The UI thread's event loop and the toolkit's window classes. UI thread only.
#include <windows.h>

#include <functional>

namespace tk {

// Handles events until `done` holds or `milliseconds` have passed (negative:
// no limit); with 0 it handles what is pending and returns.
void run_events(const std::function<bool()>& done, int milliseconds);
// A window class of the toolkit's, registered the first time it is asked for.
const wchar_t* window_class(const wchar_t* name, WNDPROC procedure);

}  // namespace tk
