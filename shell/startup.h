#pragma once
// The start-up sequence: first-run setup, the main window, the start-time
// refreshes, the self-update worker, then the main window's event loop.
#include "shell/addresses.h"
#include "shell/main_window.h"

namespace brisklet {

// Call after tk::init and set_run_directory. Returns when the main window is
// gone; `entry` must outlive the call.
int run_launcher(const Addresses& addresses, const EntryPoints& entry);

}  // namespace brisklet
