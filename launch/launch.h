#pragma once
// What the launch button does: log in when asked to, check the selection and
// Java, build the command and start the game. Message boxes go over the main
// window.
#include <functional>

#include "shell/addresses.h"
#include "toolkit/toolkit.h"

namespace brisklet {

// True when the game process was started.
bool launch_selected_version(const Addresses& addresses, const std::function<void(tk::WindowId)>& open_settings_window);

}  // namespace brisklet
