#pragma once
// Asks which profile of an account-server account to play.
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace brisklet {

// The index of the chosen name, or -1 when the window is closed without one.
int open_profile_choice_window(tk::WindowId owner, const std::vector<std::string>& names);

}  // namespace brisklet
