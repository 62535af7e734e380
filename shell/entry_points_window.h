#pragma once
// Fills each entry point of the main window with the routine that does its work.
#include "base/addresses.h"
#include "shell/main_window.h"
#include "updates/self_update.h"

namespace brisklet {

// `update`: this build's version and the key its successors are signed with,
// as is every archive the update server offers.
EntryPoints launcher_entry_points(const Addresses& addresses, const UpdateSetup& update = {});

}  // namespace brisklet
