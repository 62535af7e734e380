#pragma once
// "导入整合包": a modpack file (.mrpack) chosen in the file dialog, judged,
// then the box "导入整合包" that names the new version and lets the player
// leave out the pack's optional files, then the install on a worker over the
// batch and Download windows, ending with a message that says what came of it.
#include <functional>
#include <string>

#include "base/addresses.h"
#include "toolkit/toolkit.h"

namespace brisklet {

// Runs on the UI thread over `owner` (the update window) and returns once the
// install has started, or at once when nothing is installed: the dialog was
// cancelled, the pack was refused (its message shown), the box was closed.
// `owner` takes no input until the install has ended. `java` gives the Java
// a loader installer's programs run with for a game version (Forge,
// NeoForge); without it they cannot run.
void import_pack(tk::WindowId owner, const Addresses& addresses,
                 const std::function<std::string(const std::string& game_version)>& java);

}  // namespace brisklet
