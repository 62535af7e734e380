#pragma once
// Every asset lives in two places below .minecraft/assets: the object store,
// where a file is named by its SHA-1, and the by-name copy under the asset's
// own name. Either fills the other before anything is fetched.
#include <vector>

#include "downloads/asset_index.h"

namespace brisklet {

// Fills what can be filled from files already here, each source first checked
// against its hash: a missing object from a by-name copy, missing by-name
// copies from the object. Returns the assets that still need a download:
// those without a by-name copy and without a good local source. Runs on the
// UI thread, so windows get their turn between files.
std::vector<AssetObject> place_local_assets(const std::vector<AssetObject>& entries);

}  // namespace brisklet
