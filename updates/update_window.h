#pragma once
// The Update window "更新游戏": lists the update server's package catalogues
// or the game vendor's versions, installs the package or version of the row
// the player clicked, and refreshes the sound files.
#include <functional>
#include <string>

#include "base/addresses.h"
#include "toolkit/toolkit.h"

namespace brisklet {

// Runs the window modally over `owner` (UI thread); returns when it has been
// closed. It opens with the "简单整合" catalogue loading. Lists load on worker
// threads that nobody waits for; a load still running when the window closes
// finds its controls gone and ends. A package is installed only when its
// signature holds under `release_key_hex`.
// `java` gives the Java a loader installer's programs run with for a game
// version, asking over the window given; without it they cannot run.
using VersionJava = std::function<std::string(tk::WindowId owner, const std::string& version)>;
void open_update_window(tk::WindowId owner, const Addresses& addresses, const std::string& release_key_hex,
                        const VersionJava& java = {});

}  // namespace brisklet
