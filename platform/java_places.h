#pragma once
// For the platform's own code: what each system says about its Javas.
#include "platform/run_directory.h"

namespace brisklet {

// Between the folders of $PATH: ':' on Linux, ';' on Windows.
extern const char path_list_separator;

// A regular file this process may run.
bool is_runnable(const Path& file);

}  // namespace brisklet
