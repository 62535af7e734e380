#pragma once
// An old-form manifest's launch inputs, with its missing libraries fetched first.
#include <optional>
#include <string>

#include "launch/old_form_manifest.h"
#include "launch/launch_prompts.h"

namespace brisklet {

// The launch inputs, or nothing ("不启动") when libraries had to be fetched:
// the player starts again once the batch is done.
std::optional<ManifestLaunchInfo> resolve_manifest(const std::string& name, const Addresses& addresses,
                                                   const LaunchPrompts& prompts);
// The same for a manifest already read.
std::optional<ManifestLaunchInfo> resolve_manifest_reading(const ManifestReading& reading,
                                                           const LaunchPrompts& prompts);

}  // namespace brisklet
