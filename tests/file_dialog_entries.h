#pragma once
// The open file dialog as a player sees it: the names it lists in its
// folder. UI thread only, while the dialog runs its loop.
#include <string>
#include <vector>

namespace brisklet::test {

// False while no file dialog is shown; else the names it lists now, which
// it may still be filling in.
bool file_dialog_entries(std::vector<std::string>& names);
// Closes the file dialog shown now as its Cancel button does.
void cancel_file_dialog();

}  // namespace brisklet::test
