#pragma once
// The update check with the player's part of it: the box that offers a newer
// build and the Download window that fetches it.
#include "toolkit/toolkit.h"
#include "updates/self_update.h"

namespace brisklet {

// Runs on the worker thread the start-up starts for it; `owner` (the main
// window) owns the box and is locked while a build the update server offered
// is transferred. When a new build takes over, this never returns.
void check_for_update(const Addresses& addresses, const UpdateSetup& setup, tk::WindowId owner);

}  // namespace brisklet
