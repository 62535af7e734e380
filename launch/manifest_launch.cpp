#include "launch/manifest_launch.h"

#include "base/dir_layout.h"
#include "downloads/batch_window.h"

namespace brisklet {

std::optional<ManifestLaunchInfo> resolve_manifest(const std::string& name, const Addresses& addresses,
                                                   tk::WindowId owner) {
  return resolve_manifest_reading(read_manifest(name, addresses), addresses, owner);
}

std::optional<ManifestLaunchInfo> resolve_manifest_reading(const ManifestReading& reading, const Addresses& addresses,
                                                           tk::WindowId owner) {
  if (reading.missing.empty()) return reading.info;
  DownloadList list;
  for (const LibraryRef& ref : reading.missing) {
    list.names.push_back(ref.rel_path);
    list.urls.push_back(ref.base_url);
    list.sha1s.push_back(ref.sha1s);
    list.sizes.push_back(ref.size);
  }
  tk::set_window_enabled(owner, false);
  BatchDownload(owner, list, libraries_dir(), BatchKind::library, addresses);
  tk::set_window_enabled(owner, true);
  return std::nullopt;
}

}  // namespace brisklet
