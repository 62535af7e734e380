#include "launch/version_assets.h"

#include <cerrno>
#include <set>

#include "base/document_limit.h"
#include "platform/file_io.h"
#include "base/json_doc.h"
#include "base/name_safety.h"
#include "launch/json_members.h"

namespace brisklet {
namespace {

bool is_object_hash(const std::string& hash) {
  if (hash.size() != 40) return false;
  for (char c : hash)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool has_size(const Path& file, int64_t size) {
  std::error_code ec;
  const auto found = std::filesystem::file_size(file, ec);
  return !ec && (size < 0 || int64_t(found) == size);
}

}  // namespace

AssetIndex read_asset_index(const Path& file) {
  AssetIndex index;
  int error = 0;
  const std::optional<std::string> text = read_document_file(file, &error);
  index.too_large = error == EFBIG;
  JsonDoc doc;
  if (!text || !doc.parse(*text) || !doc.root().is_object()) return index;
  const Json& root = doc.root();
  index.readable = true;
  index.is_virtual = member(root, "virtual").is_boolean() && member(root, "virtual").get<bool>();
  index.map_to_resources =
      member(root, "map_to_resources").is_boolean() && member(root, "map_to_resources").get<bool>();
  const Json& objects = member(root, "objects");
  if (!objects.is_object()) return index;
  for (const auto& [name, object] : objects.items()) {
    std::string hash = text_member(object, "hash");
    if (!is_object_hash(hash) || !stays_below_folder(name)) continue;
    index.objects.push_back({name, std::move(hash), size_member(object)});
  }
  return index;
}

std::vector<RequiredFile> objects_to_fetch(const AssetIndex& index, const std::string& id, const Addresses& addresses) {
  std::vector<RequiredFile> objects;
  for (const AssetObject& object : index.objects)
    objects.push_back({asset_object_file(object.hash),
                       addresses.asset_objects + "/" + object.hash.substr(0, 2) + "/" + object.hash, object.hash,
                       object.size});
  return files_to_fetch(objects, asset_digest_stamps(id));
}

std::optional<Path> place_by_name_copies(const AssetIndex& index, const std::string& id, const Path& game_directory) {
  if (!index.is_virtual && !index.map_to_resources) return std::nullopt;
  const Path folder = index.map_to_resources ? game_directory / "resources" : virtual_assets_dir(id);
  std::optional<Path> blocked;
  for (const AssetObject& object : index.objects) {
    const Path target = folder / object.name;
    if (has_size(target, object.size)) continue;
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    std::filesystem::copy_file(asset_object_file(object.hash), target,
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec && !blocked) blocked = target;
  }
  return blocked;
}

std::string blocked_place_text(const Path& place) {
  return "资源文件无法放到" + place.lexically_relative(run_directory()).string() + ",此位置被占用或无法写入";
}

bool assets_known_complete(const std::string& id, const std::string& index_sha1) {
  return !index_sha1.empty() && read_file(asset_index_done_marker(id)).value_or("") == index_sha1;
}

void mark_assets_complete(const std::string& id, const std::string& index_sha1) {
  std::error_code ec;
  std::filesystem::create_directories(asset_index_done_marker(id).parent_path(), ec);
  replace_file(asset_index_done_marker(id), index_sha1);
}

}  // namespace brisklet
