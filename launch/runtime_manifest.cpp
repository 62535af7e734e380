#include "launch/runtime_manifest.h"

#include <cctype>
#include <set>

#include "base/json_doc.h"
#include "base/name_safety.h"
#include "downloads/sha1_digest.h"
#include "base/json_members.h"
#include "launch/required_file.h"

namespace brisklet {
namespace {

// A download with a SHA-1 and an address, else nothing.
std::optional<RuntimeDownload> download_of(const Json& object) {
  RuntimeDownload d{text_member(object, "url"), text_member(object, "sha1"), size_member(object)};
  if (d.url.empty() || !is_sha1_hex(d.sha1)) return std::nullopt;
  for (char& c : d.sha1) c = char(std::tolower(static_cast<unsigned char>(c)));
  return d;
}

std::string parent_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::optional<RuntimeEntry> entry_of(const std::string& path, const Json& value) {
  RuntimeEntry e;
  e.path = path;
  const std::string type = text_member(value, "type");
  if (!is_portable_path(path)) return std::nullopt;
  if (type == "directory") return e;
  if (type == "link") {
    e.kind = RuntimeEntryKind::link;
    e.target = text_member(value, "target");
    if (!link_stays_below_folder(path, e.target)) return std::nullopt;
    return e;
  }
  if (type != "file") return std::nullopt;
  e.kind = RuntimeEntryKind::file;
  e.executable = member(value, "executable").is_boolean() && member(value, "executable").get<bool>();
  const Json& downloads = member(value, "downloads");
  const std::optional<RuntimeDownload> raw = download_of(member(downloads, "raw"));
  if (!raw) return std::nullopt;
  e.raw = *raw;
  e.lzma = download_of(member(downloads, "lzma"));
  return e;
}

// True when no entry lies below a link: writing through a link could leave
// the folder however its own target reads.
bool none_below_links(const std::vector<RuntimeEntry>& entries) {
  std::set<std::string> links;
  for (const RuntimeEntry& e : entries)
    if (e.kind == RuntimeEntryKind::link) links.insert(e.path);
  for (const RuntimeEntry& e : entries)
    for (std::string up = parent_of(e.path); !up.empty(); up = parent_of(up))
      if (links.count(up)) return false;
  return true;
}

}  // namespace

std::optional<RuntimeOffer> runtime_offer(const std::string& list_json, const std::string& platform,
                                          const std::string& component) {
  JsonDoc list;  // one that does not parse has a null root, without members
  list.parse(list_json);
  const Json& offers = member(member(list.root(), platform.c_str()), component.c_str());
  if (!offers.is_array()) return std::nullopt;
  for (const Json& offer : offers) {
    const std::optional<RuntimeDownload> manifest = download_of(member(offer, "manifest"));
    if (manifest) return RuntimeOffer{*manifest, text_member(member(offer, "version"), "name")};
  }
  return std::nullopt;
}

RuntimeManifest read_runtime_manifest(const std::string& manifest_json) {
  JsonDoc manifest;  // one that does not parse has a null root, without members
  manifest.parse(manifest_json);
  const Json& files = member(manifest.root(), "files");
  if (!files.is_object()) return {};
  RuntimeManifest m;
  for (const auto& [path, value] : files.items()) {
    std::optional<RuntimeEntry> entry = entry_of(path, value);
    if (!entry) return {};
    m.entries.push_back(std::move(*entry));
  }
  if (!none_below_links(m.entries)) return {};
  m.readable = true;
  return m;
}

}  // namespace brisklet
