#include "launch/launch_command.h"

#include "base/dir_layout.h"
#include "base/text_split.h"

namespace brisklet {
namespace {

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string fill_placeholders(std::string arg, const LaunchInputs& in) {
  // Relative to the run directory, which is the game's current directory.
  const std::string game_directory = in.own_game_dir ? ".minecraft/versions/" + in.version_name : ".minecraft";
  replace_all(arg, "${version_name}", in.version_name);
  replace_all(arg, "${assets_root}", ".minecraft/assets");
  replace_all(arg, "${game_assets}", ".minecraft/assets");
  replace_all(arg, "${game_directory}", game_directory);
  replace_all(arg, "${assets_index_name}", "legacy");
  replace_all(arg, "${auth_player_name}", in.player_name);
  replace_all(arg, "${user_type}", "legacy");
  replace_all(arg, "${user_properties}", in.session.user_properties.empty() ? "{}" : in.session.user_properties);
  if (in.official_login) {
    replace_all(arg, "${auth_access_token}", in.session.access_token);
    replace_all(arg, "${auth_uuid}", in.session.profile_id);
    replace_all(arg, "${auth_session}", in.session.access_token);
  }
  return arg;
}

std::vector<std::string> legacy_command(const LaunchInputs& in) {
  const Path v = version_dir(in.version_name);
  const std::string class_path = (v / "minecraft.jar").string() + ":" + (v / "lwjgl.jar").string() + ":" +
                                 (v / "lwjgl_util.jar").string() + ":" + (v / "jinput.jar").string();
  // -Xincgc is gone from Java 9 on; without the first option such a JVM
  // refuses to start at all.
  std::vector<std::string> argv = {in.java_path,
                                   "-XX:+IgnoreUnrecognizedVMOptions",
                                   "-Xincgc",
                                   "-Xmx" + in.max_memory_mb + "m",
                                   "-cp",
                                   class_path,
                                   "-Djava.library.path=" + (v / "natives").string(),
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
  if (!info.main_class.empty()) argv.push_back(info.main_class);
  for (const std::string& piece : split_skipping_empty(info.arguments_template, " "))
    argv.push_back(fill_placeholders(piece, in));
  return argv;
}

}  // namespace brisklet
