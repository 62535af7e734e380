#include "updates/loader_steps.h"

#include <filesystem>

#include "base/ascii_case.h"
#include "base/dir_layout.h"
#include "downloads/item_sources.h"
#include "downloads/sha1_digest.h"
#include "downloads/sourced_document.h"
#include "platform/file_io.h"
#include "updates/official_versions.h"

namespace brisklet {

namespace fs = std::filesystem;

bool in_place(const BatchItem& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file.target, ec)) return false;
  if (file.size >= 0 && fs::file_size(file.target, ec) != uint64_t(file.size)) return false;
  return file.sha1s.empty() || sha1_file_hex(file.target) == file.sha1s.front();
}

std::string repository_sha1(const std::string& file_url, const Addresses& addresses) {
  std::string sha1;
  fetch_document(file_url + ".sha1", Vouched::by_source_only, addresses, [&](const std::string& body) {
    sha1 = ascii_lower(body.substr(0, body.find_first_of(" \t\r\n")));
    return is_sha1_hex(sha1);
  });
  return is_sha1_hex(sha1) ? sha1 : "";
}

bool fetch_missing(std::vector<BatchItem> files, const Addresses& addresses, const LoaderInstallPrompts& prompts) {
  std::erase_if(files, in_place);
  if (files.empty()) return true;
  give_sources(files, chosen_download_source(), addresses);
  prompts.fetch_files(files);
  for (const BatchItem& file : files)
    if (!in_place(file)) return false;
  return true;
}

std::string ensure_game_version(const std::string& game_version, const Addresses& addresses, const FetchFile& fetch) {
  std::error_code ec;
  if (fs::is_regular_file(version_manifest(game_version), ec)) return "";
  const std::string failed = "安装原版" + game_version + "失败";
  const auto versions = load_official_versions(addresses);
  if (!versions) return failed + ":获取版本列表失败";
  for (const OfficialVersion& version : *versions) {
    if (version.id != game_version || version.manifest_sha1.empty()) continue;
    const std::string told = install_official_version(version, addresses, fetch);
    if (!told.empty()) return failed + ":" + told;
    return fs::is_regular_file(version_manifest(game_version), ec) ? "" : failed;
  }
  return failed + ":版本列表中没有这个版本";
}

bool write_version_manifest(nlohmann::ordered_json manifest, const std::string& version_name) {
  manifest["id"] = version_name;
  std::error_code ec;
  fs::create_directories(version_dir(version_name), ec);
  if (!ec && replace_file(version_manifest(version_name), manifest.dump(2))) return true;
  fs::remove_all(version_dir(version_name), ec);
  return false;
}

}  // namespace brisklet
