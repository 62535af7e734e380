/*
 * Installs a loader version from its installer jar. The jar is fetched into a staging folder and
 * its profile decides between two routes, which both check the game version, make sure that
 * version is installed, put the libraries in place and write the manifest last. The current form
 * also resolves data values and runs processors between the libraries and the manifest. Each step
 * returns an empty string for success or a message for the player, and the first message ends the
 * install.
 */
#include "updates/installer_install.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "archive/archive.h"
#include "archive/archive_entries.h"
#include "base/ascii_case.h"
#include "base/dir_layout.h"
#include "base/json_doc.h"
#include "base/json_members.h"
#include "base/name_safety.h"
#include "base/path_text.h"
#include "downloads/maven_path.h"
#include "downloads/sha1_digest.h"
#include "downloads/url_parts.h"
#include "updates/installer_data.h"
#include "updates/installer_processors.h"
#include "updates/loader_steps.h"
#include "updates/official_versions.h"

namespace brisklet {
namespace {

namespace fs = std::filesystem;

// 32 << 20 is 33,554,432 bytes, the limit given for each JSON entry read from the installer.
constexpr uint64_t most_profile_bytes = 32 << 20;

// The install's temporary folder, gone however the install ends.
struct Staging {
  explicit Staging(Path folder) : path(std::move(folder)) {
    std::error_code ec;
    // Anything left by an earlier run under the same version name is cleared first, so old
    // extracted files cannot pass for this installer's.
    fs::remove_all(path, ec);
    fs::create_directories(path, ec);
  }
  ~Staging() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  Path path;
};

std::optional<Json> json_entry(const Path& installer, const std::string& entry) {
  const std::optional<std::string> bytes = read_archive_entry(installer, entry, most_profile_bytes);
  JsonDoc doc;
  // An absent entry, broken JSON and a root that is not an object all give nothing, so callers can
  // look up members without testing the type again.
  if (!bytes || !doc.parse(*bytes) || !doc.root().is_object()) return std::nullopt;
  return doc.root();
}

bool fetch_installer(const std::string& url, const Path& target, const Addresses& addresses,
                     const LoaderInstallPrompts& prompts) {
  BatchItem installer{utf8_of_path(target.filename()), url, target, {}};
  // Without a published checksum the item carries no SHA-1, and the fetch goes ahead without one
  // to compare.
  if (std::string sha1 = repository_sha1(url, addresses); !sha1.empty()) installer.sha1s.push_back(sha1);
  return fetch_missing({installer}, addresses, prompts);
}

// Where the libraries of the current form come from: fetched by their
// addresses, or, without one, shipped in the installer below "maven/"; one
// that is neither is made by a processor.
struct LibraryPlan {
  std::vector<BatchItem> fetched;
  std::vector<BatchItem> shipped;  // url: the installer's entry
};

// Adds to the plan and may be called repeatedly on the same one. An absent list counts as empty; a
// list of another type, a path that is not portable or an address that is not a web address
// refuses the whole install.
bool add_libraries(const Json& libraries, const std::set<std::string>& entries, LibraryPlan& plan) {
  if (libraries.is_null()) return true;
  if (!libraries.is_array()) return false;
  for (const Json& library : libraries) {
    const Json& artifact = member(member(library, "downloads"), "artifact");
    std::string path = text_member(artifact, "path");
    // An artifact without a path gets the one derived from its maven coordinate.
    if (path.empty()) path = maven_path(text_member(library, "name"));
    if (!is_portable_path(path)) return false;
    BatchItem file{"libraries/" + path, text_member(artifact, "url"), libraries_dir() / path_from_utf8(path), {}};
    if (const std::string sha1 = ascii_lower(text_member(artifact, "sha1")); is_sha1_hex(sha1))
      file.sha1s.push_back(sha1);
    file.size = size_member(artifact);
    if (!file.url.empty()) {
      if (!is_web_address(file.url)) return false;
      // A library with an address is fetched even when the installer also ships it. One with
      // neither source enters no list and is not an error here, since a processor is to make it.
      plan.fetched.push_back(std::move(file));
    } else if (entries.contains("maven/" + path)) {
      file.url = "maven/" + path;
      plan.shipped.push_back(std::move(file));
    }
  }
  return true;
}

// The shipped libraries unpacked into the libraries folder, each checked.
bool unpack_shipped(const Path& installer, const std::vector<BatchItem>& shipped) {
  if (shipped.empty()) return true;
  std::map<std::string, std::string> below;  // entry → path below the libraries folder
  // 6 is the length of "maven/", so "maven/a/b.jar" lands at "a/b.jar" below the libraries folder.
  for (const BatchItem& file : shipped) below[file.url] = file.url.substr(6);
  fs::create_directories(libraries_dir());
  UnpackArchive(libraries_dir(), installer, [&](const std::string& name) {
    const auto it = below.find(name);
    return it == below.end() ? std::string() : it->second;
  });
  // The unpack result is not consulted; each file is checked where it should now lie, which also
  // catches an entry that was never written.
  for (const BatchItem& file : shipped)
    if (!in_place(file)) return false;
  return true;
}

std::optional<std::set<std::string>> entry_names(const Path& installer) {
  const std::optional<std::vector<StoredEntry>> entries = list_archive_entries(installer);
  if (!entries) return std::nullopt;
  std::set<std::string> names;
  // Links are left out, so a library stored as a link does not count as shipped.
  for (const StoredEntry& entry : *entries)
    if (!entry.link) names.insert(entry.name);
  return names;
}

// Holds references to the caller's addresses and prompts, so a step must not outlive the call that
// made it.
struct InstallStep {
  LoaderKind kind;
  std::string game_version, version_name, named;  // named: "Forge 47.2.0"
  const Addresses& addresses;
  const LoaderInstallPrompts& prompts;
};

// Forge up to 1.12.2: the universal jar to its library path, `versionInfo` as the manifest.
std::string install_old_form(const InstallStep& s, const Json& profile, const Path& installer) {
  const Json& install = member(profile, "install");
  // A copy, because the parent may be filled in below while the profile stays constant.
  Json manifest = member(profile, "versionInfo");
  const std::optional<Path> universal = library_of(text_member(install, "path"));
  const std::string entry = text_member(install, "filePath");
  // The universal jar's target must lie below the libraries folder and its entry must be a plain
  // name; these checks come before the game version is installed, so a bad profile changes nothing
  // on disk outside staging.
  if (!universal || !is_plain_name(entry) || !manifest.is_object()) return s.named + "的安装程序无法读取";
  if (text_member(install, "minecraft") != s.game_version) return s.named + "的安装程序不适用于原版" + s.game_version;
  if (std::string told = ensure_game_version(s.game_version, s.addresses, s.prompts.fetch_file); !told.empty())
    return told;
  std::error_code ec;
  fs::create_directories(universal->parent_path(), ec);
  const std::string file = utf8_of_path(universal->filename());
  const UnpackResult unpacked = UnpackArchive(universal->parent_path(), installer, [&](const std::string& name) {
    return name == entry ? file : std::string();
  });
  // Exactly one entry matches the filter in a sound installer; a count of 0 means the jar is not
  // there.
  if (unpacked.landed != 1) return s.named + "的安装程序中没有" + entry;
  // Installers of the oldest versions list the game's own libraries too and name no parent.
  if (text_member(manifest, "inheritsFrom").empty()) {
    manifest["inheritsFrom"] = s.game_version;
    manifest["jar"] = s.game_version;
  }
  if (!write_version_manifest(std::move(manifest), s.version_name)) return not_saved_text;
  return "";
}

std::string install_current_form(const InstallStep& s, const Json& profile, const Path& installer,
                                 const Path& staging) {
  const std::string unreadable = s.named + "的安装程序无法读取";
  std::string version_entry = text_member(profile, "json");
  if (version_entry.empty()) version_entry = "/version.json";
  if (!version_entry.starts_with('/')) return unreadable;
  // The profile writes the entry with a leading slash, while archive names have none:
  // "/version.json" is read as "version.json".
  const std::optional<Json> manifest = json_entry(installer, version_entry.substr(1));
  const std::optional<std::set<std::string>> entries = entry_names(installer);
  if (!manifest || !entries) return unreadable;
  // The manifest and the profile must both name the requested game version; a mismatch in either
  // stops the install before any library is fetched.
  if (text_member(*manifest, "inheritsFrom") != s.game_version || text_member(profile, "minecraft") != s.game_version)
    return s.named + "的安装程序不适用于原版" + s.game_version;
  if (std::string told = ensure_game_version(s.game_version, s.addresses, s.prompts.fetch_file); !told.empty())
    return told;

  LibraryPlan libraries;
  // The order matters: both lists are checked in full before the first download, so a bad path in
  // the manifest's list costs no transfer, and shipped files are unpacked only after the fetches
  // succeed.
  if (!add_libraries(member(profile, "libraries"), *entries, libraries) ||
      !add_libraries(member(*manifest, "libraries"), *entries, libraries) ||
      !fetch_missing(libraries.fetched, s.addresses, s.prompts) || !unpack_shipped(installer, libraries.shipped))
    return "下载" + std::string(loader_label(s.kind)) + "的库文件失败";

  std::string refused;
  const std::optional<InstallerData> data =
      client_data(member(profile, "data"), installer, staging, s.game_version, refused);
  if (!data) return s.named + "的安装程序中的" + refused + "不能使用";
  const Path log = loader_install_log(s.version_name);
  std::error_code ec;
  // An old log is removed first, so one found after a failure belongs to this run.
  fs::remove(log, ec);
  const std::string game_version = s.game_version;
  const ProcessorRun run{
      loader_label(s.kind),
      [&prompts = s.prompts, game_version] { return prompts.java ? prompts.java(game_version) : std::string(); },
      staging, log};
  if (std::string told = run_processors(member(profile, "processors"), *data, run); !told.empty()) return told;
  fs::remove(log, ec);
  // Written only after the processors succeed, so an earlier failure does not leave a new manifest
  // naming files that were never made.
  if (!write_version_manifest(*manifest, s.version_name)) return not_saved_text;
  return "";
}

}  // namespace

std::string install_from_installer(LoaderKind kind, const std::string& game_version, const std::string& loader_version,
                                   const std::string& version_name, const Addresses& addresses,
                                   const LoaderInstallPrompts& prompts) {
  const InstallStep step{kind,      game_version, version_name, loader_label(kind) + std::string(" ") + loader_version,
                         addresses, prompts};
  // Declared before the installer is fetched and destroyed on return, so each exit below,
  // including a failed download, removes the jar and the extracted data.
  const Staging staging(loader_staging_dir(version_name));
  const Path installer = staging.path / "installer.jar";
  if (!fetch_installer(installer_url(kind, game_version, loader_version, addresses), installer, addresses, prompts))
    return "下载" + step.named + "的安装程序失败";
  const std::optional<Json> profile = json_entry(installer, "install_profile.json");
  if (!profile) return step.named + "的安装程序无法读取";
  // An "install" object marks the old form; any other profile is read as the current form, whose
  // own checks refuse it if it does not fit.
  if (member(*profile, "install").is_object()) return install_old_form(step, *profile, installer);
  return install_current_form(step, *profile, installer, staging.path);
}

}  // namespace brisklet
