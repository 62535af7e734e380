#pragma once
// The sound files of a batch as batch items. Many assets share one object
// (the legacy index names 1,120 files but holds 596 objects), so each distinct
// object is one item: fetched once into the object store, placed only when it
// matches its digest (which is its name), then copied to the by-name place of
// every asset that shares it.
#include <vector>

#include "downloads/batch_engine.h"
#include "downloads/download_list.h"

namespace brisklet {

// `list.sha1s[i]` holds the object hash of asset i as its first digest.
// Assets whose name would leave the assets folder, or whose hash is not a
// SHA-1, are left out.
std::vector<BatchItem> asset_items(const DownloadList& list);

}  // namespace brisklet
