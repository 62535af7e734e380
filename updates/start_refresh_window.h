#pragma once
// The start-time refreshes (updates/start_refresh.h) answered by the windows:
// the Download window fetches, the main window is locked. UI thread.
#include <string>

#include "base/addresses.h"
#include "toolkit/toolkit.h"

namespace brisklet {

// `main_window` is disabled while the archive comes from the mirror. False
// when neither server answered (no window was opened).
bool refresh_natives(tk::WindowId main_window, const Addresses& addresses, const std::string& release_key_hex);
bool refresh_skins(tk::WindowId main_window, const Addresses& addresses, const std::string& release_key_hex);

// The one message, owned by the main window, that neither server answered.
void tell_servers_down(tk::WindowId main_window, const Addresses& addresses);

}  // namespace brisklet
