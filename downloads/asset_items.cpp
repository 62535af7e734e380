#include "downloads/asset_items.h"

#include <algorithm>
#include <unordered_map>

#include "base/ascii_case.h"
#include "base/name_safety.h"
#include "downloads/sha1_digest.h"

namespace brisklet {

std::vector<BatchItem> asset_items(const DownloadList& list) {
  std::vector<BatchItem> items;
  std::unordered_map<std::string, size_t> item_of_hash;
  for (size_t i = 0; i < list.names.size() && i < list.urls.size() && i < list.sha1s.size(); ++i) {
    const std::string& name = list.names[i];
    if (list.sha1s[i].empty() || !is_sha1_hex(list.sha1s[i].front()) || !stays_below_folder(name)) continue;
    const std::string hash = ascii_lower(list.sha1s[i].front());
    auto [at, added] = item_of_hash.try_emplace(hash, items.size());
    if (added) {
      std::string url = list.urls[i];
      std::replace(url.begin(), url.end(), '\\', '/');
      items.push_back({name, url, asset_object_file(hash), {hash}, {}});
    }
    auto& copies = items[at->second].copies;
    if (std::none_of(copies.begin(), copies.end(), [&](const auto& c) { return c.first == name; }))
      copies.emplace_back(name, asset_file(name));
  }
  return items;
}

}  // namespace brisklet
