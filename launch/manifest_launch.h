#pragma once
// An old-form manifest's launch inputs, with its missing libraries fetched first.
#include <optional>
#include <string>

#include "launch/old_form_manifest.h"
#include "toolkit/toolkit.h"

namespace brisklet {

// The launch inputs, or nothing ("不启动") when libraries had to be fetched:
// `owner` (the main window) is disabled while the batch runs, and the player
// starts again once it is done.
std::optional<ManifestLaunchInfo> resolve_manifest(const std::string& name, const Addresses& addresses,
                                                   tk::WindowId owner);
// The same for a manifest already read.
std::optional<ManifestLaunchInfo> resolve_manifest_reading(const ManifestReading& reading, const Addresses& addresses,
                                                           tk::WindowId owner);

}  // namespace brisklet
