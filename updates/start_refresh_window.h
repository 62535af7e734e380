#pragma once
// The start-time refreshes (updates/start_refresh.h) answered by the windows:
// the Download window fetches, the main window is locked. UI thread.
#include <string>

#include "base/addresses.h"
#include "toolkit/toolkit.h"

namespace brisklet {

// `main_window` is disabled while the archive comes from the mirror.
void refresh_natives(tk::WindowId main_window, const Addresses& addresses, const std::string& release_key_hex);
void refresh_skins(tk::WindowId main_window, const Addresses& addresses, const std::string& release_key_hex);

}  // namespace brisklet
