#include "updates/sound_files.h"

#include "base/document_limit.h"
#include "platform/file_io.h"
#include "archive/archive.h"
#include "downloads/http_fetch.h"
#include "updates/asset_index.h"
#include "updates/server_paths.h"

namespace brisklet {
namespace {

// The new index replaces the old one only when it is an index at all.
void fetch_index(const Addresses& addresses, const SoundFilePrompts& prompts) {
  const std::string url = addresses.vendor_download + "/Minecraft.Download/indexes/legacy.json";
  prompts.fetch_file({"声音列表文件", url, temp_download_file()});
  // A failed transfer leaves no file, so only a whole download is read here.
  if (read_asset_index(read_document_file(temp_download_file()).value_or("")))
    copy_file_into_place(temp_download_file(), asset_index_file("legacy"));
  std::error_code ec;
  std::filesystem::remove(temp_download_file(), ec);
}

DownloadList downloads_of(const std::vector<AssetEntry>& entries, const Addresses& addresses) {
  DownloadList list;
  for (const AssetEntry& e : entries) {
    list.names.push_back(e.name);
    list.urls.push_back(asset_object_url(addresses.asset_objects, e.hash));
    list.sha1s.push_back({e.hash});
  }
  return list;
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
  HttpFetch(addresses.update_server + server_path::sound_files_notice);  // a notice; the answer is not used
  EnsureFolderPath(asset_index_file("legacy").parent_path());
  fetch_index(addresses, prompts);
  const auto entries = read_asset_index(read_document_file(asset_index_file("legacy")).value_or(""));
  const std::vector<AssetEntry> missing = place_local_assets(entries.value_or(std::vector<AssetEntry>{}));
  prompts.fetch_many(downloads_of(missing, addresses));
}

}  // namespace brisklet
