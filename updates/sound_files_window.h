#pragma once
// The sound files (updates/sound_files.h) answered by the windows: a message
// box asks, the Download and Batch download windows fetch. UI thread.
#include "base/addresses.h"
#include "toolkit/toolkit.h"

namespace brisklet {

// Asks at start ("资源检查") while .minecraft/assets is missing.
void CheckSoundFilesAtStart(tk::WindowId owner, const Addresses& addresses);

// The Batch download window is owned by `owner`; returns when it has closed.
void RefreshSoundFiles(tk::WindowId owner, const Addresses& addresses);

}  // namespace brisklet
