#pragma once
// The game's sound files (assets): the question at start and the refresh that
// fetches the index and every missing file. UI thread.
#include "base/addresses.h"
#include "toolkit/toolkit.h"

namespace brisklet {

// Only while .minecraft/assets is missing: asks the player ("资源检查") and
// refreshes, or creates the folder so that the question is not asked again.
void CheckSoundFilesAtStart(tk::WindowId owner, const Addresses& addresses);

// Fetches the index through the Download window (an old index stays when the
// fetch fails), fills what local files can fill, and fetches the rest through
// the Batch download window owned by `owner`. Returns when that window has
// closed.
void RefreshSoundFiles(tk::WindowId owner, const Addresses& addresses);

}  // namespace brisklet
