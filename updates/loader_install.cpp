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
#include "updates/installer_install.h"
#include "updates/loader_steps.h"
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

// Every library in place: those missing fetched on the batch from the chosen
// source (the other behind it for those a digest vouches for). False when an
// entry is unusable or a file did not arrive whole.
bool fetch_libraries(const JsonDoc& doc, const Addresses& addresses, const LoaderInstallPrompts& prompts) {
  std::vector<BatchItem> files;
  for (int k = 0; k < doc.length("libraries"); ++k) {
    std::optional<BatchItem> file = library_file(doc, "libraries[" + std::to_string(k) + "]", addresses);
    if (!file) return false;
    if (file->sha1s.empty())
      if (std::string sha1 = repository_sha1(file->url, addresses); !sha1.empty()) file->sha1s.push_back(sha1);
    files.push_back(std::move(*file));
  }
  return fetch_missing(std::move(files), addresses, prompts);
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
  if (installs_from_installer(kind))
    return install_from_installer(kind, game_version, loader_version, version_name, addresses, prompts);
  const std::optional<JsonDoc> profile = fetch_profile(kind, game_version, loader_version, addresses);
  if (!profile) return "获取" + label + " " + loader_version + "的版本配置失败";
  if (std::string told = ensure_game_version(game_version, addresses, prompts.fetch_file); !told.empty()) return told;
  if (!fetch_libraries(*profile, addresses, prompts)) return "下载" + label + "的库文件失败";
  if (!write_version_manifest(profile->root(), version_name)) return not_saved_text;
  return "";
}

}  // namespace brisklet
