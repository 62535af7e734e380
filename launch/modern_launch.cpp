/*
 * Checks that a modern version's files are in place before its launch info is built. Libraries,
 * natives, game jar, logging configuration and asset index are checked together, and the objects
 * named by the index come after them, since the index has to be on disk to be read. A pass that
 * fetched anything yields nothing; one that finds all in place refreshes the natives and returns
 * the info.
 */
#include "launch/modern_launch.h"

#include "launch/modern_libraries.h"
#include "launch/version_assets.h"
#include "launch/version_files.h"
#include "launch/version_natives.h"

namespace brisklet {
namespace {

std::vector<BatchItem> files_of(const LibraryPlan& plan, const VersionFiles& files) {
  std::vector<BatchItem> all = plan.class_path;
  for (const NativeArchive& native : plan.natives) all.push_back(native.file);
  // The three files are optional; one that the version does not have adds nothing to the batch.
  for (const auto* file : {&files.game_jar, &files.log_config, &files.asset_index})
    if (*file) all.push_back(**file);
  return all;
}

// True when every asset object is in place and copied where the index asks.
bool assets_ready(const VersionFiles& files, const Path& game_directory, const Addresses& addresses,
                  const LaunchPrompts& prompts) {
  if (!files.asset_index) return true;
  const std::string sha1 = files.asset_index->sha1s.empty() ? "" : files.asset_index->sha1s.front();
  // A mark left by an earlier start, looked up by index id and digest, skips reading the index and
  // the checks below.
  if (assets_known_complete(files.asset_index_id, sha1)) return true;
  const AssetIndex index = read_asset_index(files.asset_index->target);
  if (index.too_large) {
    const std::string text = "资源索引文件" + files.asset_index_id + ".json过大,无法启动游戏";
    prompts.warn("警告", text);
  }
  if (!index.readable) return false;
  const std::vector<BatchItem> missing = objects_to_fetch(index, files.asset_index_id, addresses);
  if (!missing.empty()) {
    prompts.fetch_files(missing);
    return false;
  }
  if (const std::optional<Path> blocked = place_by_name_copies(index, files.asset_index_id, game_directory)) {
    prompts.warn("警告", blocked_place_text(*blocked));
    return false;
  }
  // Set only once no object is missing and the copies are placed, because the mark lets later
  // starts skip both steps.
  mark_assets_complete(files.asset_index_id, sha1);
  return true;
}

}  // namespace

std::optional<ModernLaunchInfo> resolve_modern_manifest(const std::string& name, Json profile,
                                                        const Path& game_directory, const Addresses& addresses,
                                                        const LaunchPrompts& prompts) {
  const VersionFiles files = version_files(profile, name);
  if (files.broken) {
    prompts.warn("警告", broken_version_text);
    return std::nullopt;
  }
  const LibraryPlan plan = plan_libraries(profile, this_platform(), addresses);
  const std::vector<BatchItem> missing = files_to_fetch(files_of(plan, files), version_digest_stamps(name));
  if (!missing.empty()) {
    prompts.fetch_files(missing);
    // The answer is ignored because this start ends either way; the call is made so that missing
    // objects are fetched in the same run.
    assets_ready(files, game_directory, addresses, prompts);  // the index may have just arrived
    return std::nullopt;
  }
  if (!assets_ready(files, game_directory, addresses, prompts)) return std::nullopt;
  // Has to wait until no file is missing, as the natives come out of the archives checked above.
  refresh_version_natives(name, plan.natives);
  // The profile is given away only here, after the file list and the library plan have been read
  // from it.
  return modern_launch_info(name, std::move(profile), plan, files);
}

}  // namespace brisklet
