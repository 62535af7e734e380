#include "updates/local_assets.h"

#include <unordered_map>

#include "base/dir_layout.h"
#include "base/event_pump.h"
#include "platform/file_io.h"
#include "downloads/sha1_digest.h"

namespace brisklet {
namespace {

// The assets of one object, in index order.
struct ObjectGroup {
  std::string hash;
  int64_t size = -1;
  std::vector<std::string> names;
};

std::vector<ObjectGroup> group_by_object(const std::vector<AssetObject>& entries) {
  std::vector<ObjectGroup> groups;
  std::unordered_map<std::string, size_t> group_of;
  for (const AssetObject& e : entries) {
    auto [at, added] = group_of.try_emplace(e.hash, groups.size());
    if (added) groups.push_back({e.hash, e.size, {}});
    groups[at->second].names.push_back(e.name);
  }
  return groups;
}

// A file here that holds the object: the object itself, else a by-name copy.
std::optional<Path> good_source(const ObjectGroup& group) {
  std::vector<Path> candidates{asset_object_file(group.hash)};
  for (const std::string& name : group.names) candidates.push_back(asset_file(name));
  std::error_code ec;
  for (const Path& file : candidates) {
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    pump_events();  // hashing takes a while; let windows paint
    if (sha1_file_hex(file) == group.hash) return file;
  }
  return std::nullopt;
}

}  // namespace

std::vector<AssetObject> place_local_assets(const std::vector<AssetObject>& entries) {
  std::vector<AssetObject> to_fetch;
  std::error_code ec;
  for (const ObjectGroup& group : group_by_object(entries)) {
    const Path object = asset_object_file(group.hash);
    const bool has_object = std::filesystem::exists(object, ec);
    std::vector<std::string> missing;
    for (const std::string& name : group.names)
      if (!std::filesystem::exists(asset_file(name), ec)) missing.push_back(name);
    if (has_object && missing.empty()) continue;
    const std::optional<Path> source = good_source(group);
    if (!source) {
      for (const std::string& name : missing) to_fetch.push_back({name, group.hash, group.size});
      continue;
    }
    if (!has_object) copy_file_into_place(*source, object);
    for (const std::string& name : missing) copy_file_into_place(*source, asset_file(name));
  }
  return to_fetch;
}

}  // namespace brisklet
