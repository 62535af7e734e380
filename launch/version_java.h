#pragma once
// Which Java a version starts with, as the launch chooses it: the set one
// when it is new enough for what the version's manifest asks, else a runtime
// downloaded for the version, a newer Java found here, or the runtime
// download, each as the player agrees.
#include <string>

#include "base/addresses.h"
#include "base/json_members.h"
#include "launch/launch_prompts.h"

namespace brisklet {

// False when `java_path` is older than the manifest `profile` (with its
// parents merged) asks for and the player takes neither a newer one that was
// found nor a download; else `java_path` is the one to start with. Taking a
// found one changes the setting, while a runtime downloaded for the version
// serves such versions only and is used without asking.
bool java_fits(const Json& profile, std::string& java_path, const Addresses& addresses, const LaunchPrompts& prompts);

// The Java the installed version `version_name` would start with; "" when
// the set one is missing or the player takes none. Asks through `prompts`.
std::string java_for_version(const std::string& version_name, const Addresses& addresses, const LaunchPrompts& prompts);

}  // namespace brisklet
