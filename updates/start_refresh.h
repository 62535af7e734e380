#pragma once
// The two start-time refreshes: the game's native libraries
// (.minecraft/natives) and the launcher's background pictures (bgskin). A
// folder that exists, even empty, is left alone; a missing one is filled by
// fetching one ZIP archive and unpacking it into the run directory, only
// below that folder, once its signature holds (updates/signed_archive.h).
// Each returns once its Download window has closed. UI thread.
#include <string>

#include "base/addresses.h"
#include "toolkit/toolkit.h"

namespace brisklet {

// `main_window` is disabled while the archive comes from the mirror.
// `release_key_hex`: the public key the archive's signature must hold under.
void refresh_natives(tk::WindowId main_window, const Addresses& addresses, const std::string& release_key_hex);
void refresh_skins(tk::WindowId main_window, const Addresses& addresses, const std::string& release_key_hex);

}  // namespace brisklet
