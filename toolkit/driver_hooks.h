#pragma once
// Where the toolkit asks the test driver first. UI thread only.
#include <optional>
#include <string>

#include "toolkit/toolkit.h"

namespace tk {
// Animations are skipped while this is false (tests).
extern bool animations_enabled;
}  // namespace tk

namespace tk::driver {

// The scripted answer when message boxes are scripted (the box is then recorded, not shown).
std::optional<Answer> scripted_answer(const MessageBoxSpec& box);
// The scripted result of the next file dialog, if one was set.
std::optional<std::string> scripted_file_dialog();
// A window was shown: runs the hooks waiting for its title.
void window_shown(WindowId window, const std::string& title);

}  // namespace tk::driver
