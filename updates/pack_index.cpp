#include "updates/pack_index.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/addresses.h"
#include "base/ascii_case.h"
#include "base/json_doc.h"
#include "base/name_safety.h"
#include "downloads/sha1_digest.h"
#include "downloads/url_parts.h"

namespace brisklet {
namespace {

constexpr PackLoader loaders[] = {PackLoader::fabric, PackLoader::quilt, PackLoader::forge, PackLoader::neoforge};

PackIndexReading refused(const std::string& why) { return {std::nullopt, why + ",没有安装"}; }

// A whole number of bytes, or -1.
int64_t byte_count(const JsonDoc& doc, const std::string& path) {
  const double value = doc.get_number(path);
  if (doc.kind_of(path) != JsonDoc::number || value < 0 || value > 9e15 || std::floor(value) != value) return -1;
  return int64_t(value);
}

// The first problem with the pack's address, "" for none.
std::string address_problem(const std::string& url) {
  if (!is_web_address(url) || !UrlIsHttps(url)) return "整合包的下载地址“" + url + "”不是https地址";
  if (!is_allowed_pack_address(url)) return "整合包的下载地址位于不允许的网站“" + UrlHost(url) + "”";
  return "";
}

// The file at `at` ("files[3]."), or the reason it cannot be taken.
std::optional<PackFile> read_pack_file(const JsonDoc& doc, const std::string& at, std::string& problem) {
  PackFile file;
  file.path = doc.get_text(at + "path");
  file.sha1 = ascii_lower(doc.get_text(at + "hashes.sha1"));
  file.sha512 = ascii_lower(doc.get_text(at + "hashes.sha512"));
  file.size = byte_count(doc, at + "fileSize");
  file.optional = doc.get_text(at + "env.client") == "optional";
  for (int k = 0; k < doc.length(at + "downloads"); ++k)
    file.downloads.push_back(doc.get_element_text(k, at + "downloads"));
  if (!is_portable_path(file.path)) {
    problem = "整合包的文件路径“" + file.path + "”超出了游戏目录";
    return std::nullopt;
  }
  if (!is_sha1_hex(file.sha1) || !is_sha512_hex(file.sha512) || file.size < 0 || file.downloads.empty()) {
    problem = "整合包的文件“" + file.path + "”缺少下载地址、摘要或大小";
    return std::nullopt;
  }
  for (const std::string& url : file.downloads)
    if (problem = address_problem(url); !problem.empty()) return std::nullopt;
  return file;
}

// The game version and the loader from "dependencies"; "" or the reason.
std::string read_dependencies(const JsonDoc& doc, PackIndex& index) {
  const auto dependencies = doc.root().find("dependencies");
  if (dependencies == doc.root().end() || !dependencies->is_object()) return "整合包没有指明游戏版本";
  int loader_count = 0;
  for (const auto& item : dependencies->items()) {
    const std::string& id = item.key();
    const auto& version = item.value();
    const auto loader =
        std::find_if(std::begin(loaders), std::end(loaders), [&id](PackLoader l) { return id == pack_loader_id(l); });
    if (id != "minecraft" && loader == std::end(loaders)) return "整合包依赖未知的组件“" + id + "”";
    if (!version.is_string() || version.get<std::string>().empty()) return "整合包没有指明“" + id + "”的版本";
    if (id == "minecraft") {
      index.game_version = version.get<std::string>();
    } else {
      ++loader_count;
      index.loader = *loader;
      index.loader_version = version.get<std::string>();
    }
  }
  if (index.game_version.empty()) return "整合包没有指明游戏版本";
  if (loader_count != 1) return "整合包须指明一个模组加载器(fabric-loader、quilt-loader、forge或neoforge)";
  return "";
}

}  // namespace

const char* pack_loader_id(PackLoader loader) {
  switch (loader) {
    case PackLoader::fabric:
      return "fabric-loader";
    case PackLoader::quilt:
      return "quilt-loader";
    case PackLoader::forge:
      return "forge";
    case PackLoader::neoforge:
      return "neoforge";
  }
  return "";
}

const char* pack_loader_label(PackLoader loader) {
  switch (loader) {
    case PackLoader::fabric:
      return "Fabric";
    case PackLoader::quilt:
      return "Quilt";
    case PackLoader::forge:
      return "Forge";
    case PackLoader::neoforge:
      return "NeoForge";
  }
  return "";
}

bool is_allowed_pack_address(const std::string& url) {
  if (!UrlIsHttps(url)) return false;
  const std::string host = UrlHost(url);
  return std::any_of(std::begin(builtin::pack_file_hosts), std::end(builtin::pack_file_hosts),
                     [&host](const char* allowed) { return host == allowed; });
}

PackIndexReading read_pack_index(std::string_view text) {
  JsonDoc doc;
  if (!doc.parse(text) || doc.kind_of("files") != JsonDoc::array) return refused("无法读取整合包的清单");
  if (doc.kind_of("formatVersion") != JsonDoc::number || doc.get_number("formatVersion") != 1)
    return refused("不支持此整合包的格式版本");
  if (doc.get_text("game") != "minecraft") return refused("这不是Minecraft的整合包");
  PackIndex index;
  index.name = doc.get_text("name");
  index.version_id = doc.get_text("versionId");
  if (index.name.empty() || index.version_id.empty()) return refused("整合包的清单缺少名称或版本");
  if (const std::string problem = read_dependencies(doc, index); !problem.empty()) return refused(problem);
  std::set<std::string> paths;
  for (int k = 0; k < doc.length("files"); ++k) {
    const std::string at = "files[" + std::to_string(k) + "].";
    if (doc.get_text(at + "env.client") == "unsupported") continue;  // not for the client: never fetched
    std::string problem;
    std::optional<PackFile> file = read_pack_file(doc, at, problem);
    if (!file) return refused(problem);
    if (!paths.insert(file->path).second) return refused("整合包重复列出了文件“" + file->path + "”");
    index.files.push_back(std::move(*file));
  }
  return {std::move(index), ""};
}

}  // namespace brisklet
