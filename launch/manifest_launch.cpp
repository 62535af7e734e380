/*
 * Decides whether an old-form manifest can start now: a reading with nothing missing yields its
 * info, while any missing file goes to the batch and the result stays empty even if the whole
 * batch succeeds.
 */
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
  prompts.fetch_files(reading.missing);
  return std::nullopt;
}

}  // namespace brisklet
