#pragma once
// For the platform's own code: what each system answers about folders when
// the run directory is chosen.
#include "platform/run_directory.h"

namespace brisklet {

// Whether this process may make files in the folder. Where the process has
// the system's full rights, only where the folder's own permissions allow
// it: a folder made read-only on purpose stays untouched.
bool may_write(const Path& folder);

// Makes `folder` and the missing folders above it, each for this user only.
// Makes nothing unless the nearest existing folder above may be written.
bool make_private_folder_chain(const Path& folder);

}  // namespace brisklet
