#pragma once
// The first-run window "第一次进入游戏": player name, maximum memory and the
// Java executable, asked once before the main window is built.
#include "platform/java_detection.h"

namespace brisklet {

// Builds and runs the window (no owner); returns when it is gone. Only its
// finish button saves; closed any other way it leaves the settings as they were.
// `search` says where Java detection looks.
void show_first_run_window(const JavaSearch& search = java_search_of_this_system());

}  // namespace brisklet
