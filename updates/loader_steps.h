#pragma once
// The steps every loader install shares: the game version under it, the
// libraries its profile names, and the new version's manifest.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/addresses.h"
#include "downloads/batch_engine.h"
#include "updates/loader_install.h"

namespace brisklet {

// True when the file is at its target whole: its size and SHA-1 where known.
bool in_place(const BatchItem& file);

// The digest a maven repository publishes beside a file (its address +
// ".sha1"), from the chosen source only: it vouches for the file, so nothing
// vouches for it. "" when there is none.
std::string repository_sha1(const std::string& file_url, const Addresses& addresses);

// Those of `files` not in place, fetched on the batch from the chosen source
// (the other behind it for those a digest vouches for). True once every one
// is in place.
bool fetch_missing(std::vector<BatchItem> files, const Addresses& addresses, const LoaderInstallPrompts& prompts);

// The game version installed when it is missing, from the vendor's current
// list, whose digests vouch for its manifest and jar (a version only the old
// list has is not taken). "" once it is there, else what the player is told.
std::string ensure_game_version(const std::string& game_version, const Addresses& addresses, const FetchFile& fetch);

// The manifest under the player's name (its "id" set to it), in its own new
// folder; the folder goes again when the manifest cannot be written.
bool write_version_manifest(nlohmann::ordered_json manifest, const std::string& version_name);

}  // namespace brisklet
