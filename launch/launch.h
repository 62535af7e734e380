#pragma once
// What the launch button does: log in when asked to, check the selection and
// Java, fetch what the version lacks, build the command and start the game.
#include "base/addresses.h"
#include "launch/launch_prompts.h"

namespace brisklet {

// True when the game process was started.
bool launch_selected_version(const Addresses& addresses, const LaunchPrompts& prompts);

}  // namespace brisklet
