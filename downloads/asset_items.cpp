#include "downloads/asset_items.h"

#include <algorithm>
#include <unordered_map>

namespace brisklet {

std::vector<BatchItem> asset_items(const std::vector<AssetObject>& assets, const std::string& objects_base) {
  std::vector<BatchItem> items;
  std::unordered_map<std::string, size_t> item_of_hash;
  for (const AssetObject& asset : assets) {
    auto [at, added] = item_of_hash.try_emplace(asset.hash, items.size());
    if (added)
      items.push_back({asset.name, asset_object_url(objects_base, asset.hash), asset_object_file(asset.hash),
                       {asset.hash}, asset.size});
    auto& copies = items[at->second].copies;
    if (std::none_of(copies.begin(), copies.end(), [&](const auto& c) { return c.first == asset.name; }))
      copies.emplace_back(asset.name, asset_file(asset.name));
  }
  return items;
}

}  // namespace brisklet
