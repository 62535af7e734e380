#include "updates/loader_install.h"

#include <filesystem>
#include <optional>

#include "base/ascii_case.h"
#include "base/dir_layout.h"
#include "base/json_doc.h"
#include "base/name_safety.h"
#include "base/path_text.h"
#include "downloads/item_sources.h"
#include "downloads/maven_path.h"
#include "downloads/sha1_digest.h"
#include "downloads/sourced_document.h"
#include "downloads/url_parts.h"
#include "platform/file_io.h"
#include "updates/official_versions.h"

namespace brisklet {
namespace {

namespace fs = std::filesystem;

// The profile, when it is one for this game version: a manifest object that
// names the game version as its parent and lists its libraries.
bool is_profile_for(const JsonDoc& doc, const std::string& game_version) {
  return doc.root().is_object() && doc.get_text("inheritsFrom") == game_version &&
         doc.kind_of("libraries") == JsonDoc::array && !doc.get_text("mainClass").empty();
}

std::optional<JsonDoc> fetch_profile(LoaderKind kind, const std::string& game_version,
                                     const std::string& loader_version, const Addresses& addresses) {
  JsonDoc doc;
  const std::string url = loader_profile_url(kind, game_version, loader_version, addresses);
  const bool found = !fetch_document(url, Vouched::by_source_only, addresses, [&](const std::string& body) {
                        return doc.parse(body) && is_profile_for(doc, game_version);
                      }).empty();
  return found ? std::optional(std::move(doc)) : std::nullopt;
}

// The game version from the vendor's current list, whose digests vouch for
// its manifest and jar; a version only the old list has is not taken.
std::string install_game_version(const std::string& game_version, const Addresses& addresses, const FetchFile& fetch) {
  const std::string failed = "安装原版" + game_version + "失败";
  const auto versions = load_official_versions(addresses);
  if (!versions) return failed + ":获取版本列表失败";
  for (const OfficialVersion& version : *versions) {
    if (version.id != game_version || version.manifest_sha1.empty()) continue;
    const std::string told = install_official_version(version, addresses, fetch);
    if (!told.empty()) return failed + ":" + told;
    return fs::is_regular_file(version_manifest(game_version)) ? "" : failed;
  }
  return failed + ":版本列表中没有这个版本";
}

// A library of the profile, named by its coordinates, from the repository its
// `url` names; nothing for an entry that names no file below the libraries
// folder or no web address.
std::optional<BatchItem> library_file(const JsonDoc& doc, const std::string& at, const Addresses& addresses) {
  const std::string path = maven_path(doc.get_text(at + ".name"));
  std::string repository = doc.get_text(at + ".url");
  if (repository.empty()) repository = addresses.libraries;
  if (!repository.ends_with('/')) repository += '/';
  if (!stays_below_folder(path) || !is_web_address(repository)) return std::nullopt;
  BatchItem file{"libraries/" + path, repository + path, libraries_dir() / path_from_utf8(path), {}};
  const std::string sha1 = doc.get_text(at + ".sha1");
  if (is_sha1_hex(sha1)) file.sha1s.push_back(ascii_lower(sha1));
  const double size = doc.get_number(at + ".size");
  if (doc.kind_of(at + ".size") == JsonDoc::number && size >= 0 && size < 1e15) file.size = int64_t(size);
  return file;
}

// The repository's digest beside the file, from the chosen source only: it
// vouches for the file, so nothing vouches for it. "" when there is none.
std::string repository_sha1(const std::string& file_url, const Addresses& addresses) {
  std::string sha1;
  fetch_document(file_url + ".sha1", Vouched::by_source_only, addresses, [&](const std::string& body) {
    sha1 = ascii_lower(body.substr(0, body.find_first_of(" \t\r\n")));
    return is_sha1_hex(sha1);
  });
  return is_sha1_hex(sha1) ? sha1 : "";
}

bool in_place(const BatchItem& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file.target, ec)) return false;
  if (file.size >= 0 && fs::file_size(file.target, ec) != uint64_t(file.size)) return false;
  return file.sha1s.empty() || sha1_file_hex(file.target) == file.sha1s.front();
}

// Every library in place: those missing fetched on the batch from the chosen
// source (the other behind it for those a digest vouches for). False when an
// entry is unusable or a file did not arrive whole.
bool fetch_libraries(const JsonDoc& doc, const Addresses& addresses, const LoaderInstallPrompts& prompts) {
  std::vector<BatchItem> missing;
  for (int k = 0; k < doc.length("libraries"); ++k) {
    std::optional<BatchItem> file = library_file(doc, "libraries[" + std::to_string(k) + "]", addresses);
    if (!file) return false;
    if (file->sha1s.empty())
      if (std::string sha1 = repository_sha1(file->url, addresses); !sha1.empty()) file->sha1s.push_back(sha1);
    if (!in_place(*file)) missing.push_back(std::move(*file));
  }
  if (missing.empty()) return true;
  give_sources(missing, chosen_download_source(), addresses);
  prompts.fetch_files(missing);
  for (const BatchItem& file : missing)
    if (!in_place(file)) return false;
  return true;
}

// The profile under the player's name, in its own new folder; the folder goes
// again when the manifest cannot be written.
bool write_manifest(const JsonDoc& doc, const std::string& version_name) {
  nlohmann::ordered_json manifest = doc.root();
  manifest["id"] = version_name;
  std::error_code ec;
  fs::create_directories(version_dir(version_name), ec);
  if (!ec && replace_file(version_manifest(version_name), manifest.dump(2))) return true;
  fs::remove_all(version_dir(version_name), ec);
  return false;
}

}  // namespace

std::string install_loader(LoaderKind kind, const std::string& game_version, const std::string& loader_version,
                           const std::string& version_name, const Addresses& addresses,
                           const LoaderInstallPrompts& prompts) {
  const std::string label = loader_label(kind);
  if (!is_plain_name(version_name)) return "版本名称\"" + version_name + "\"不能用作文件夹名";
  if (version_name == game_version) return "版本名称不能与原版" + game_version + "相同";
  std::error_code ec;
  if (fs::exists(fs::symlink_status(version_dir(version_name), ec))) return "版本" + version_name + "已经存在";
  const std::optional<JsonDoc> profile = fetch_profile(kind, game_version, loader_version, addresses);
  if (!profile) return "获取" + label + " " + loader_version + "的版本配置失败";
  if (!fs::is_regular_file(version_manifest(game_version), ec))
    if (std::string told = install_game_version(game_version, addresses, prompts.fetch_file); !told.empty())
      return told;
  if (!fetch_libraries(*profile, addresses, prompts)) return "下载" + label + "的库文件失败";
  if (!write_manifest(*profile, version_name)) return not_saved_text;
  return "";
}

}  // namespace brisklet
