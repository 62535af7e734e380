#include "updates/pack_import.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "archive/archive.h"
#include "archive/archive_entries.h"
#include "base/document_limit.h"
#include "base/installed_versions.h"
#include "base/name_safety.h"
#include "base/path_text.h"
#include "base/text_codec.h"
#include "downloads/url_parts.h"
#include "platform/file_io.h"

namespace brisklet {
namespace {

namespace fs = std::filesystem;

constexpr const char* index_entry = "modrinth.index.json";
// Applied in this order, so the client's own win.
constexpr const char* override_folders[] = {"overrides", "client-overrides"};

// The first entry of the pack that could be written outside the game
// directory or through a link; "" when none.
std::string entries_problem(const Path& pack) {
  const std::optional<std::vector<StoredEntry>> entries = list_archive_entries(pack);
  if (!entries) return "无法读取整合包文件";
  for (const StoredEntry& entry : *entries) {
    const std::string name =
        entry.name.ends_with('/') ? entry.name.substr(0, entry.name.size() - 1) : entry.name;  // a folder
    if (entry.link) return "整合包中的“" + entry.name + "”是一个链接";
    if (!is_portable_path(name)) return "整合包中的“" + entry.name + "”超出了游戏目录";
  }
  return "";
}

// Where a file the pack names is fetched: there, or at the stand-in for its host.
std::string fetch_address(const std::string& url, const Addresses& addresses) {
  return addresses.pack_files.empty() ? url : addresses.pack_files + "/" + UrlHost(url) + UrlPath(url);
}

std::vector<BatchItem> batch_items(const PackPlan& plan, const std::vector<std::string>& left_out, const Path& stage,
                                   const Addresses& addresses) {
  std::vector<BatchItem> items;
  for (const PackFile& file : plan.index.files) {
    if (file.optional && std::find(left_out.begin(), left_out.end(), file.path) != left_out.end()) continue;
    BatchItem item{file.path, fetch_address(file.downloads[0], addresses), stage / path_from_utf8(file.path),
                   {file.sha1}, file.size};
    if (file.downloads.size() > 1) item.fallback_url = fetch_address(file.downloads[1], addresses);
    item.sha512 = file.sha512;
    items.push_back(std::move(item));
  }
  return items;
}

// A failed file leaves nothing at its place, and the stage began empty.
bool all_arrived(const std::vector<BatchItem>& items) {
  return std::all_of(items.begin(), items.end(), [](const BatchItem& item) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(item.target, ec));
  });
}

// Each override folder's entries at their names within it.
bool unpack_overrides(const Path& stage, const Path& pack) {
  return std::all_of(std::begin(override_folders), std::end(override_folders), [&](const char* folder) {
    const std::string prefix = std::string(folder) + "/";
    return UnpackArchive(stage, pack,
                         [&prefix](const std::string& name) {
                           return name.starts_with(prefix) ? name.substr(prefix.size()) : std::string();
                         })
        .complete();
  });
}

// The version's own files, written last so that nothing of the pack's
// stands in their place.
bool write_version_files(const Path& stage, const std::string& name, const std::string& parent) {
  const nlohmann::ordered_json manifest = {{"id", name}, {"inheritsFrom", parent}};
  return replace_file(stage / version_manifest(name).filename(), manifest.dump(2)) &&
         replace_file(stage / separate_dir_marker(name).filename(), utf8_to_gb18030(own_game_dir_marker_text));
}

bool occupied(const Path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Everything after the name is settled, in a stage that is removed unless it
// became the version.
std::string build_version(const PackPlan& plan, const std::vector<std::string>& left_out, const std::string& name,
                          const Path& stage, const Addresses& addresses, const PackPrompts& prompts) {
  const std::vector<BatchItem> items = batch_items(plan, left_out, stage, addresses);
  if (!items.empty()) prompts.fetch_files(items);
  if (!all_arrived(items)) return "整合包的文件没有全部下载成功或校验不符,没有安装";
  if (!unpack_overrides(stage, plan.pack)) return "无法解压整合包中的文件,没有安装";
  const LoaderInstalled loader =
      prompts.install_loader({plan.index.loader, plan.index.game_version, plan.index.loader_version});
  if (loader.version.empty()) return loader.failure.empty() ? "模组加载器没有安装成功,整合包没有安装" : loader.failure;
  if (!write_version_files(stage, name, loader.version)) return "无法保存版本文件";
  std::error_code ec;
  fs::create_directories(versions_dir(), ec);
  if (occupied(version_dir(name))) return "已有名为“" + name + "”的版本";
  fs::rename(stage, version_dir(name), ec);
  return ec ? "无法保存版本文件" : "";
}

}  // namespace

PackReading read_pack(const Path& pack) {
  const std::optional<std::string> text = read_archive_entry(pack, index_entry, uint64_t(max_document_bytes));
  if (!text) return {std::nullopt, "整合包中没有可读的modrinth.index.json,没有安装"};
  PackIndexReading reading = read_pack_index(*text);
  if (!reading.index) return {std::nullopt, reading.refusal};
  if (const std::string problem = entries_problem(pack); !problem.empty()) return {std::nullopt, problem + ",没有安装"};
  return {PackPlan{pack, std::move(*reading.index)}, ""};
}

std::string install_pack(const PackPlan& plan, const std::vector<std::string>& left_out, const std::string& name,
                         const Addresses& addresses, const PackPrompts& prompts) {
  if (!is_plain_name(name)) return "版本名称“" + name + "”不能用作文件夹名";
  if (occupied(version_dir(name))) return "已有名为“" + name + "”的版本";
  // The pack is judged again: the file may have changed since it was read.
  if (const std::string problem = entries_problem(plan.pack); !problem.empty()) return problem + ",没有安装";
  const Path stage = pack_staging_dir(name);
  std::error_code ec;
  fs::remove_all(stage, ec);  // what an interrupted import left
  fs::create_directories(stage, ec);
  const std::string told = build_version(plan, left_out, name, stage, addresses, prompts);
  fs::remove_all(stage, ec);
  return told;
}

}  // namespace brisklet
