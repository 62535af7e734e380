#pragma once
// What the launch button does: log in when asked to, check the selection and
// Java, build the command and start the game. Message boxes go over the main
// window.
#include <functional>

#include "base/addresses.h"
#include "toolkit/toolkit.h"

namespace brisklet {

// What the launch needs of the window whose button started it.
struct LaunchHost {
  tk::WindowId owner = 0;                                        // owns the message boxes and the batch window
  tk::ControlId version_list = 0;                                // the installed versions, one of them selected
  std::function<void(tk::WindowId owner)> open_settings_window;  // for a wrong Java path
};

// True when the game process was started.
bool launch_selected_version(const Addresses& addresses, const LaunchHost& host);

}  // namespace brisklet
