#pragma once
// "导入整合包": a modpack file (.mrpack) chosen in the file dialog, judged,
// then the box "导入整合包" that names the new version and lets the player
// leave out the pack's optional files, then the install on a worker over the
// batch and Download windows, ending with a message that says what came of it.
#include "base/addresses.h"
#include "toolkit/toolkit.h"

namespace brisklet {

// Runs on the UI thread over `owner` (the update window) and returns once the
// install has started, or at once when nothing is installed: the dialog was
// cancelled, the pack was refused (its message shown), the box was closed.
// `owner` takes no input until the install has ended.
void import_pack(tk::WindowId owner, const Addresses& addresses);

}  // namespace brisklet
