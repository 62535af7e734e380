#pragma once
// The loader version a modpack needs, through the same install as the update
// window's "模组加载器" mode: under the loader's usual id, with the game
// version installed first when it is missing. The install's kinds are found
// by the loader's name, so that every loader the install learns serves packs
// as well.
#include <string>

#include "updates/loader_install.h"
#include "updates/pack_import.h"

namespace brisklet {

// The installed loader version, taken as it is when a version of its usual
// id is already there; else installed. Blocks on the network: call it from
// a worker.
LoaderInstalled install_pack_loader(const LoaderRequest& request, const Addresses& addresses,
                                    const LoaderInstallPrompts& prompts);

// What the player is told of `name` for the pack's version: "" when it is a
// plain folder name that no version has, and none of the versions the pack
// installs beneath it (its game version, its loader version), which would
// otherwise take the name first.
std::string pack_version_name_problem(const PackIndex& index, const std::string& name);

}  // namespace brisklet
