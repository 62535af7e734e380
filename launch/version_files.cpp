#include "launch/version_files.h"

#include "base/dir_layout.h"
#include "base/name_safety.h"
#include "base/json_members.h"
#include "base/path_text.h"
#include "launch/placeholder_fill.h"
#include "launch/version_profile.h"

namespace brisklet {
namespace {

BatchItem file_from(const Json& entry, const Path& target) {
  return required_file(target, text_member(entry, "url"), text_member(entry, "sha1"), size_member(entry));
}

}  // namespace

VersionFiles version_files(const Json& profile, const std::string& name) {
  VersionFiles files;
  std::string jar = text_member(profile, "jar");
  if (jar.empty()) jar = name;
  if (!is_plain_name(jar)) {
    files.broken = true;
    return files;
  }
  files.game_jar_path = version_jar(jar);
  const Json& client = member(member(profile, "downloads"), "client");
  if (!text_member(client, "url").empty()) files.game_jar = file_from(client, files.game_jar_path);

  const Json& logging = member(member(profile, "logging"), "client");
  if (logging.is_object()) {
    const Json& file = member(logging, "file");
    const std::string id = text_member(file, "id");
    // The configuration guards the game against remote lookups in its log
    // lines: a version that names one never runs without it.
    if (!is_plain_name(id) || text_member(file, "sha1").empty()) {
      files.broken = true;
      return files;
    }
    files.log_config = file_from(file, log_config_file(id));
    files.log_argument =
        fill_placeholders_once(text_member(logging, "argument"), {{"path", utf8_of_path(files.log_config->target)}});
  }

  const Json& index = member(profile, "assetIndex");
  files.asset_index_id = text_member(index, "id");
  if (files.asset_index_id.empty()) files.asset_index_id = text_member(profile, "assets");
  if (files.asset_index_id.empty()) files.asset_index_id = "legacy";
  if (!is_plain_name(files.asset_index_id)) {
    files.broken = true;
    return files;
  }
  if (!text_member(index, "url").empty()) files.asset_index = file_from(index, asset_index_file(files.asset_index_id));
  return files;
}

}  // namespace brisklet
