#pragma once
// What a message box's buttons say, shared by every implementation and the
// test driver's records.
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace tk {

// The box's button texts: its set's, replaced in order by its own texts.
std::vector<std::string> box_button_texts(const MessageBoxSpec& box);
// The answer of the box's default button (the first when it names none).
Answer default_answer(const MessageBoxSpec& box);

}  // namespace tk
