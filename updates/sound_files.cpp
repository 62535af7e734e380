#include "updates/sound_files.h"

#include "base/file_io.h"
#include "downloads/archive.h"
#include "downloads/batch_window.h"
#include "downloads/download_window.h"
#include "downloads/http_fetch.h"
#include "updates/asset_index.h"

namespace brisklet {
namespace {

// The new index replaces the old one only when it is an index at all.
void fetch_index(const Addresses& addresses) {
  const std::string url = addresses.vendor_download + "/Minecraft.Download/indexes/legacy.json";
  const TransferResult result = RunDownloadWindow({"声音列表文件", url, temp_download_file()});
  if (result.ok && read_asset_index(read_document_file(temp_download_file()).value_or("")))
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

void CheckSoundFilesAtStart(tk::WindowId owner, const Addresses& addresses) {
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(assets_dir(), ec))) return;
  const tk::MessageBoxSpec box{owner,
                               "没有发现新版本的声音文件(.minecraft\\assets\\,是否更新?)",
                               "资源检查",
                               tk::Buttons::ok_cancel,
                               {"立即更新", "不更新"}};
  if (tk::message_box(box) == tk::Answer::ok)
    RefreshSoundFiles(owner, addresses);
  else
    EnsureFolderPath(assets_dir());
}

void RefreshSoundFiles(tk::WindowId owner, const Addresses& addresses) {
  HttpFetch(addresses.update_server + "//briskletnew/assets");  // a notice; the answer is not used
  EnsureFolderPath(asset_index_file("legacy").parent_path());
  fetch_index(addresses);
  const auto entries = read_asset_index(read_document_file(asset_index_file("legacy")).value_or(""));
  const std::vector<AssetEntry> missing = place_local_assets(entries.value_or(std::vector<AssetEntry>{}));
  BatchDownload(owner, downloads_of(missing, addresses), assets_dir(), BatchKind::asset, addresses);
}

}  // namespace brisklet
