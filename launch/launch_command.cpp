#include "launch/launch_command.h"

#include <algorithm>
#include <utility>

#include "base/dir_layout.h"
#include "base/path_text.h"
#include "base/text_split.h"
#include "platform/system_name.h"

namespace brisklet {
namespace {

// The text each placeholder stands for; the session's only with official login.
std::vector<std::pair<std::string, std::string>> placeholder_values(const LaunchInputs& in) {
  // Relative to the run directory, which is the game's current directory.
  const std::string game_directory = in.own_game_dir ? ".minecraft/versions/" + in.version_name : ".minecraft";
  std::vector<std::pair<std::string, std::string>> values = {
      {"${version_name}", in.version_name},
      {"${assets_root}", ".minecraft/assets"},
      {"${game_assets}", ".minecraft/assets"},
      {"${game_directory}", game_directory},
      {"${assets_index_name}", "legacy"},
      {"${auth_player_name}", in.player_name},
      {"${user_type}", "legacy"},
      {"${user_properties}", in.session.user_properties.empty() ? "{}" : in.session.user_properties},
  };
  if (in.official_login) {
    values.push_back({"${auth_access_token}", in.session.access_token});
    values.push_back({"${auth_uuid}", in.session.profile_id});
    values.push_back({"${auth_session}", in.session.access_token});
  }
  return values;
}

}  // namespace

// One pass over the template: an inserted value is never scanned again, so a
// version or player name holding a placeholder cannot pull the access token
// into another argument.
std::string fill_placeholders(const std::string& arg, const LaunchInputs& in) {
  const auto values = placeholder_values(in);
  std::string out;
  for (size_t at = 0; at < arg.size();) {
    auto known = std::find_if(values.begin(), values.end(),
                              [&](const auto& v) { return arg.compare(at, v.first.size(), v.first) == 0; });
    if (known == values.end()) {
      out += arg[at++];
    } else {
      out += known->second;
      at += known->first.size();
    }
  }
  return out;
}

std::vector<std::string> legacy_command(const LaunchInputs& in) {
  const Path v = version_dir(in.version_name);
  std::string class_path;
  for (const char* jar : {"minecraft.jar", "lwjgl.jar", "lwjgl_util.jar", "jinput.jar"}) {
    if (!class_path.empty()) class_path += class_path_separator();
    class_path += utf8_of_path(v / jar);
  }
  // -Xincgc is gone from Java 9 on; without the first option such a JVM
  // refuses to start at all.
  std::vector<std::string> argv = {in.java_path,
                                   "-XX:+IgnoreUnrecognizedVMOptions",
                                   "-Xincgc",
                                   "-Xmx" + in.max_memory_mb + "m",
                                   "-cp",
                                   class_path,
                                   "-Djava.library.path=" + utf8_of_path(v / "natives"),
                                   "net.minecraft.client.Minecraft",
                                   in.player_name};
  if (!in.session.access_token.empty()) argv.push_back(in.session.access_token);
  return argv;
}

std::vector<std::string> manifest_command(const LaunchInputs& in, const ManifestLaunchInfo& info) {
  std::vector<std::string> argv = {in.java_path,
                                   "-Xmx" + in.max_memory_mb + "m",
                                   "-Dfml.ignoreInvalidMinecraftCertificates=true",
                                   "-Dfml.ignorePatchDiscrepancies=true",
                                   "-Djava.library.path=.minecraft/natives",
                                   "-cp",
                                   info.class_path};
  argv.insert(argv.end(), in.agent_arguments.begin(), in.agent_arguments.end());
  if (!info.main_class.empty()) argv.push_back(info.main_class);
  for (const std::string& piece : split_skipping_empty(info.arguments_template, " "))
    argv.push_back(fill_placeholders(piece, in));
  return argv;
}

}  // namespace brisklet
