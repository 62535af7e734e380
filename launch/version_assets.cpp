#include "launch/version_assets.h"

#include "base/path_text.h"
#include "platform/file_io.h"

namespace brisklet {
namespace {

bool has_size(const Path& file, int64_t size) {
  std::error_code ec;
  const auto found = std::filesystem::file_size(file, ec);
  return !ec && (size < 0 || int64_t(found) == size);
}

}  // namespace

std::vector<BatchItem> objects_to_fetch(const AssetIndex& index, const std::string& id, const Addresses& addresses) {
  std::vector<BatchItem> objects;
  for (const AssetObject& object : index.objects)
    objects.push_back(required_file(asset_object_file(object.hash), asset_object_url(addresses.asset_objects, object.hash),
                                    object.hash, object.size));
  return files_to_fetch(objects, asset_digest_stamps(id));
}

std::optional<Path> place_by_name_copies(const AssetIndex& index, const std::string& id, const Path& game_directory) {
  if (!index.is_virtual && !index.map_to_resources) return std::nullopt;
  const Path folder = index.map_to_resources ? game_directory / "resources" : virtual_assets_dir(id);
  std::optional<Path> blocked;
  for (const AssetObject& object : index.objects) {
    const Path target = folder / path_from_utf8(object.name);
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
  return "资源文件无法放到" + utf8_of_path(place.lexically_relative(run_directory())) + ",此位置被占用或无法写入";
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
