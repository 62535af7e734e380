#pragma once
// The settings and game-management window: the player's settings on the left,
// the installed versions (delete, rename, game directory) on the right.
#include <string>

#include "base/addresses.h"
#include "toolkit/toolkit.h"

namespace brisklet {

// Builds, shows and runs the window over `owner`; returns when it is gone.
// Only the save button writes the settings; version operations and the
// deletion of the stored login take effect at once.
void open_settings_window(const Addresses& addresses, tk::WindowId owner);

// Asks for a version's new name; "" when the window was closed without one.
std::string open_rename_window(tk::WindowId owner);

}  // namespace brisklet
