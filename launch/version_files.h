#pragma once
// The files of a modern version besides its libraries: the game jar, the
// logging configuration and the asset index.
#include <optional>
#include <string>

#include "launch/required_file.h"
#include "launch/rules.h"

namespace brisklet {

struct VersionFiles {
  std::optional<BatchItem> game_jar;    // from downloads.client; nothing without an address
  Path game_jar_path;                      // on the class path in any case
  std::optional<BatchItem> log_config;  // logging.client.file
  std::string log_argument;                // logging.client.argument with ${path} filled in
  std::optional<BatchItem> asset_index;
  std::string asset_index_id;  // assetIndex.id, else the `assets` member, else "legacy"
  bool broken = false;         // a file is named that we cannot place safely: never start
};

// `name` is the version's own name; its `jar` member (set by the parent merge)
// names the version whose jar the game runs.
VersionFiles version_files(const Json& profile, const std::string& name);

}  // namespace brisklet
