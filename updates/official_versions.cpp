#include "updates/official_versions.h"

#include "base/ascii_case.h"
#include "base/file_io.h"
#include "base/json_doc.h"
#include "downloads/archive.h"
#include "downloads/http_fetch.h"
#include "downloads/sha1_digest.h"
#include "updates/version_folder_name.h"

namespace brisklet {
namespace {

namespace fs = std::filesystem;

bool is_web_address(std::string_view url) {
  const auto starts = [url](std::string_view scheme) {
    return url.size() > scheme.size() && equal_ignoring_case(url.substr(0, scheme.size()), scheme);
  };
  return starts("http://") || starts("https://");
}

enum class Fetched { verified, missing, mismatch };

// Fetches into the temporary download file. A failed transfer leaves no file
// there, so what is found was fetched now.
Fetched fetch_checked(const FetchFile& fetch, const std::string& name, const std::string& url, const std::string& sha1,
                      int64_t size) {
  std::error_code ec;
  fs::remove(temp_download_file(), ec);
  fetch({name, url, temp_download_file()});
  if (!fs::is_regular_file(temp_download_file(), ec)) return Fetched::missing;
  if (size >= 0 && fs::file_size(temp_download_file(), ec) != uint64_t(size)) return Fetched::mismatch;
  if (!sha1.empty() && sha1_file_hex(temp_download_file()) != ascii_lower(sha1)) return Fetched::mismatch;
  return Fetched::verified;
}

int64_t size_of(const JsonDoc& doc, std::string_view path) {
  const double size = doc.get_number(path);
  return doc.kind_of(path) == JsonDoc::number && size >= 0 && size < 1e15 ? int64_t(size) : -1;
}

void install_by_name(const OfficialVersion& version, const Addresses& addresses, const FetchFile& fetch) {
  EnsureFolderPath(version_dir(version.id));
  const std::string name = version.id + "[" + version.kind_label + "]";
  const std::string base = addresses.vendor_download + "/Minecraft.Download/versions/" + version.id + "/" + version.id;
  fetch({name, base + ".jar", version_jar(version.id)});
  fetch({name, base + ".json", version_manifest(version.id)});
}

// The manifest is stored before the jar is fetched: a verified manifest is
// already a version the launch can start, fetching a missing jar itself.
std::string install_from_manifest(const OfficialVersion& version, const FetchFile& fetch) {
  if (!is_web_address(version.manifest_url) || !is_sha1_hex(version.manifest_sha1)) return manifest_refused_text;
  const std::string name = version.id + "[" + version.kind_label + "]";
  const Fetched manifest = fetch_checked(fetch, name, version.manifest_url, version.manifest_sha1, -1);
  if (manifest == Fetched::missing) return "";
  if (manifest == Fetched::mismatch) return manifest_refused_text;
  EnsureFolderPath(version_dir(version.id));
  if (!copy_file_into_place(temp_download_file(), version_manifest(version.id))) return not_saved_text;

  JsonDoc doc;
  doc.parse(read_document_file(version_manifest(version.id)).value_or(""));
  const std::string url = doc.get_text("downloads.client.url");
  const std::string sha1 = doc.get_text("downloads.client.sha1");
  if (url.empty()) return "";  // no jar of its own; nothing more to fetch
  if (!is_web_address(url) || (!sha1.empty() && !is_sha1_hex(sha1))) return jar_refused_text;
  const Fetched jar = fetch_checked(fetch, name, url, sha1, size_of(doc, "downloads.client.size"));
  if (jar == Fetched::missing) return "";
  if (jar == Fetched::mismatch) return jar_refused_text;
  if (!copy_file_into_place(temp_download_file(), version_jar(version.id))) return not_saved_text;
  return "";
}

}  // namespace

std::string current_list_url(const Addresses& addresses) {
  return addresses.vendor_meta + "/mc/game/version_manifest_v2.json";
}

std::string official_list_url(const Addresses& addresses) {
  return addresses.vendor_download + "/Minecraft.Download/versions/versions.json";
}

std::optional<std::vector<OfficialVersion>> parse_official_list(std::string_view body) {
  const std::string_view text = body.substr(0, body.find('\0'));
  if (text.find("releaseTime") == std::string_view::npos) return std::nullopt;
  JsonDoc doc;
  doc.parse(text);
  std::vector<OfficialVersion> releases, snapshots;
  const int count = doc.length("versions");
  for (int k = 0; k < count; ++k) {
    const std::string at = "versions[" + std::to_string(k) + "].";
    const std::string kind = doc.get_text(at + "type");
    const auto version = [&](const char* label) {
      return OfficialVersion{doc.get_text(at + "id"), label, doc.get_text(at + "releaseTime"), doc.get_text(at + "url"),
                             doc.get_text(at + "sha1")};
    };
    if (kind == "release")
      releases.push_back(version("正式版"));
    else if (kind == "snapshot")
      snapshots.push_back(version("快照预览版"));
  }
  releases.insert(releases.end(), snapshots.begin(), snapshots.end());
  return releases;
}

std::optional<std::vector<OfficialVersion>> load_official_versions(const Addresses& addresses) {
  auto current = parse_official_list(HttpFetchBytes(current_list_url(addresses)));
  if (current && !current->empty()) return current;
  return parse_official_list(HttpFetchBytes(official_list_url(addresses)));
}

std::string install_official_version(const OfficialVersion& version, const Addresses& addresses,
                                     const FetchFile& fetch) {
  if (!is_plain_folder_name(version.id)) return "";
  if (version.manifest_url.empty()) {
    install_by_name(version, addresses, fetch);
    return "";
  }
  EnsureFolderPath(temp_dir());
  const std::string told = install_from_manifest(version, fetch);
  std::error_code ec;
  fs::remove(temp_download_file(), ec);
  return told;
}

}  // namespace brisklet
