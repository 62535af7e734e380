#pragma once
// Fills each entry point of the main window with the routine that does its work.
#include "base/addresses.h"
#include "shell/main_window.h"

namespace brisklet {

EntryPoints launcher_entry_points(const Addresses& addresses);

}  // namespace brisklet
