#pragma once
// The main window's drop-down list of installed versions and the remembered
// selection (the setting selected_version, a position from 1).
#include <string>

#include "toolkit/toolkit.h"

namespace brisklet {

// Refills `list` from the installed versions and selects the remembered
// position (nothing when it is out of range). Never writes the setting.
void refresh_version_list(tk::ControlId list);

// The player picked entry `index`: remembered at once.
void remember_selection(int index);

// The name of the selected entry of `list`, or "" when nothing is selected.
std::string selected_version_name(tk::ControlId list);

}  // namespace brisklet
