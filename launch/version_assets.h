#pragma once
// The assets of a modern version: its asset index, the objects it names in
// the shared object store, and the by-name copies an old-style index asks for.
#include <optional>
#include <string>
#include <vector>

#include "base/addresses.h"
#include "downloads/asset_index.h"
#include "launch/required_file.h"

namespace brisklet {

// The objects not in place (missing, or with bytes that do not match their
// name), each hash once, from AssetObjectsBase. Which matched is stamped
// beside the index `id`, so a scan after a partial fetch reads only what is new.
std::vector<BatchItem> objects_to_fetch(const AssetIndex& index, const std::string& id, const Addresses& addresses);

// Copies each object to its by-name place when the index asks for it and the
// copy is missing or of another size. The first place that could not be
// filled (taken by a folder, below a file, its object missing), else nothing;
// the other places are filled all the same.
std::optional<Path> place_by_name_copies(const AssetIndex& index, const std::string& id, const Path& game_directory);

// What the player is told of a by-name place that could not be filled: the
// game would miss that file, so it is not started.
std::string blocked_place_text(const Path& place);

// Whether every object of the index with this digest was found in place
// before; the scan over thousands of files is then skipped at launch.
bool assets_known_complete(const std::string& id, const std::string& index_sha1);
void mark_assets_complete(const std::string& id, const std::string& index_sha1);

}  // namespace brisklet
