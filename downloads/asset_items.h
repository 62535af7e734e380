#pragma once
// The sound files of a batch as batch items. Many assets share one object
// (the legacy index names 1,120 files but holds 596 objects), so each distinct
// object is one item: fetched once into the object store, placed only when it
// matches its digest (which is its name), then copied to the by-name place of
// every asset that shares it.
#include <string>
#include <vector>

#include "downloads/asset_index.h"
#include "downloads/batch_engine.h"

namespace brisklet {

// Each object from `objects_base` (see asset_object_url), named after its
// first asset.
std::vector<BatchItem> asset_items(const std::vector<AssetObject>& assets, const std::string& objects_base);

}  // namespace brisklet
