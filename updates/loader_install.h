#pragma once
// The install of one mod loader version on top of a game version, as a new
// version of its own: the game version first when it is missing (the
// vendor's verified install), then the loader's ready profile (Fabric,
// Quilt) or what its installer makes (Forge, NeoForge, see
// installer_install.h) as the new version's manifest, inheriting from the
// game version, with its libraries.
#include <functional>
#include <string>
#include <vector>

#include "base/addresses.h"
#include "downloads/batch_engine.h"
#include "updates/fetch_file.h"
#include "updates/loader_versions.h"

namespace brisklet {

struct LoaderInstallPrompts {
  FetchFile fetch_file;  // one file of the game version: its manifest, its jar
  // The libraries, on the batch; returns once the batch is done.
  std::function<void(const std::vector<BatchItem>& files)> fetch_files;
  // The Java that runs an installer's programs (Forge, NeoForge) for the game
  // version, installed by then: the one that version starts with, fetched as
  // its launch would fetch it; "" for none. Asked only when a program must run.
  std::function<std::string(const std::string& game_version)> java;
};

// Installs loader `kind` at `loader_version` for `game_version` as the version
// `version_name`; returns "" once it is installed, else what the player should
// be told, naming the step that failed. Nothing is installed under a name that
// is not a plain folder name or that a version already has. The profile comes
// from the chosen download source (no digest vouches for it); each library is
// checked against the digest the profile gives, else against the `.sha1` its
// repository publishes beside it, where there is one. The manifest is written
// last: a failed install leaves no version of that name (the game version,
// once installed, stays, being whole on its own). Blocks on the network.
std::string install_loader(LoaderKind kind, const std::string& game_version, const std::string& loader_version,
                           const std::string& version_name, const Addresses& addresses,
                           const LoaderInstallPrompts& prompts);

}  // namespace brisklet
