#pragma once
// The launch over the main window: its message boxes go over `owner`, which
// is disabled while a batch fetches files.
#include <functional>

#include "base/addresses.h"
#include "launch/launch_prompts.h"
#include "toolkit/toolkit.h"

namespace brisklet {

// What the launch needs of the window whose button started it.
struct LaunchHost {
  tk::WindowId owner = 0;                                        // owns the message boxes and the batch window
  tk::ControlId version_list = 0;                                // the installed versions, one of them selected
  std::function<void(tk::WindowId owner)> open_settings_window;  // for a wrong Java path
};

// The launch's questions answered over `host.owner`.
LaunchPrompts window_prompts(const Addresses& addresses, const LaunchHost& host);

// True when the game process was started.
bool launch_from_window(const Addresses& addresses, const LaunchHost& host);

}  // namespace brisklet
