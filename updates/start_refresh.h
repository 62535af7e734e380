#pragma once
// The two start-time refreshes: the game's native libraries
// (.minecraft/natives) and the launcher's background pictures (bgskin). A
// folder that exists, even empty, is left alone; a missing one is filled by
// fetching one ZIP archive and unpacking it into the run directory, only
// below that folder, once its signature holds (updates/signed_archive.h).
// Each returns once its fetch has returned. Any thread its prompts allow.
#include <functional>
#include <string>

#include "base/addresses.h"
#include "updates/fetch_file.h"

namespace brisklet {

// What a refresh asks of its caller.
struct StartRefreshPrompts {
  // Fetches the archive (the Download window); request.check judges it.
  FetchFile fetch_file;
  // Locks (false) and unlocks (true) the main window around a fetch from the mirror.
  std::function<void(bool enabled)> set_main_window_enabled;
};

// `release_key_hex`: the public key the archive's signature must hold under.
void run_natives_refresh(const Addresses& addresses, const std::string& release_key_hex,
                         const StartRefreshPrompts& prompts);
void run_skins_refresh(const Addresses& addresses, const std::string& release_key_hex,
                       const StartRefreshPrompts& prompts);

}  // namespace brisklet
