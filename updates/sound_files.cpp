#include "updates/sound_files.h"

#include "platform/file_io.h"
#include "base/ensure_folder.h"
#include "downloads/asset_items.h"
#include "downloads/http_fetch.h"
#include "updates/local_assets.h"

namespace brisklet {
namespace {

// The new index replaces the old one only when it is an index at all.
void fetch_index(const Addresses& addresses, const SoundFilePrompts& prompts) {
  const std::string url = addresses.vendor_download + "/Minecraft.Download/indexes/legacy.json";
  prompts.fetch_file({"声音列表文件", url, temp_download_file()});
  // A failed transfer leaves no file, so only a whole download is read here.
  if (read_asset_index(temp_download_file()).readable)
    copy_file_into_place(temp_download_file(), asset_index_file("legacy"));
  std::error_code ec;
  std::filesystem::remove(temp_download_file(), ec);
}

}  // namespace

void sound_files_at_start(const Addresses& addresses, const SoundFilePrompts& prompts) {
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(assets_dir(), ec))) return;
  if (prompts.ask())
    refresh_sound_files(addresses, prompts);
  else
    EnsureFolderPath(assets_dir());
}

void refresh_sound_files(const Addresses& addresses, const SoundFilePrompts& prompts) {
  HttpFetch(addresses.update_server + "//briskletnew/assets");  // a notice; the answer is not used
  EnsureFolderPath(asset_index_file("legacy").parent_path());
  fetch_index(addresses, prompts);
  const std::vector<AssetObject> missing = place_local_assets(read_asset_index(asset_index_file("legacy")).objects);
  prompts.fetch_many(asset_items(missing, addresses.asset_objects));
}

}  // namespace brisklet
