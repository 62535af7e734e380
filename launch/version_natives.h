#pragma once
// The native libraries of a modern version, extracted into the version's own
// natives folder; old-form versions keep the shared .minecraft/natives.
#include <string>
#include <vector>

#include "launch/modern_libraries.h"

namespace brisklet {

// Extracts the archives into versions/<name>/natives when that folder is
// missing or older than the version's manifest, leaving out the entries each
// archive excludes. The folder is made afresh, so natives of an earlier
// manifest do not linger. Entries never land outside it.
void refresh_version_natives(const std::string& name, const std::vector<NativeArchive>& natives);

}  // namespace brisklet
