#include "updates/official_versions.h"

#include "base/json_doc.h"
#include "downloads/archive.h"
#include "updates/version_folder_name.h"

namespace brisklet {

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
    if (kind == "release")
      releases.push_back({doc.get_text(at + "id"), "正式版", doc.get_text(at + "releaseTime")});
    else if (kind == "snapshot")
      snapshots.push_back({doc.get_text(at + "id"), "快照预览版", doc.get_text(at + "releaseTime")});
  }
  releases.insert(releases.end(), snapshots.begin(), snapshots.end());
  return releases;
}

void install_official_version(const std::string& id, const std::string& kind_label, const Addresses& addresses,
                              const FetchFile& fetch) {
  if (!is_plain_folder_name(id)) return;
  EnsureFolderPath(version_dir(id));
  const std::string name = id + "[" + kind_label + "]";
  const std::string base = addresses.vendor_download + "/Minecraft.Download/versions/" + id + "/" + id;
  fetch({name, base + ".jar", version_jar(id)});
  fetch({name, base + ".json", version_manifest(id)});
}

}  // namespace brisklet
