#include "launch/manifest_launch.h"

#include "base/dir_layout.h"

namespace brisklet {

std::optional<ManifestLaunchInfo> resolve_manifest(const std::string& name, const Addresses& addresses,
                                                   const LaunchPrompts& prompts) {
  return resolve_manifest_reading(read_manifest(name, addresses), prompts);
}

std::optional<ManifestLaunchInfo> resolve_manifest_reading(const ManifestReading& reading,
                                                           const LaunchPrompts& prompts) {
  if (reading.missing.empty()) return reading.info;
  DownloadList list;
  for (const LibraryRef& ref : reading.missing) {
    list.names.push_back(ref.rel_path);
    list.urls.push_back(ref.base_url);
    list.sha1s.push_back(ref.sha1s);
    list.sizes.push_back(ref.size);
  }
  prompts.fetch_files(list, libraries_dir());
  return std::nullopt;
}

}  // namespace brisklet
