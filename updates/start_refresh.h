#pragma once
// The two start-time refreshes: the game's native libraries
// (.minecraft/natives) and the launcher's background pictures (bgskin). A
// folder that exists, even empty, is left alone; a missing one is filled by
// fetching one ZIP archive and unpacking it into the run directory. Each
// returns once its Download window has closed. UI thread.
#include "base/addresses.h"
#include "toolkit/toolkit.h"

namespace brisklet {

// `main_window` is disabled while the archive comes from the mirror.
void refresh_natives(tk::WindowId main_window, const Addresses& addresses);
void refresh_skins(tk::WindowId main_window, const Addresses& addresses);

}  // namespace brisklet
