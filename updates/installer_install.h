#pragma once
// The install of a loader that ships an installer jar (Forge, NeoForge) from
// its maven repository. The current form's install_profile.json names the
// libraries, the data and the processors that make the rest, and beside it
// version.json is the new version's manifest; the old form (Forge up to
// 1.12.2) carries the manifest as `versionInfo` and its universal jar inside.
#include <string>

#include "base/addresses.h"
#include "updates/loader_install.h"

namespace brisklet {

// As install_loader, for a name already judged free: the installer (checked
// by the .sha1 its repository publishes), the game version, the libraries
// (by their SHA-1s), the processors, the manifest last. The installer's
// files live in loader_staging_dir(version_name) while it runs and go
// afterwards; the processors' output is kept in loader_install_log only
// when one failed.
std::string install_from_installer(LoaderKind kind, const std::string& game_version, const std::string& loader_version,
                                   const std::string& version_name, const Addresses& addresses,
                                   const LoaderInstallPrompts& prompts);

}  // namespace brisklet
