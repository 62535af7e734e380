/*
 * Builds the argument vector for a modern manifest in two stages. modern_launch_info first gathers
 * the class path, natives folder, logging argument and merged profile; modern_command then picks
 * the JVM and game arguments whose rules allow them and fills each from one table of values. That
 * table covers online and offline play alike, with the offline identity computed from the player
 * name.
 */
#include "launch/modern_command.h"


#include "base/dir_layout.h"
#include "base/path_text.h"
#include "downloads/sha1_digest.h"
#include "launch/placeholder_fill.h"
#include "platform/system_name.h"

namespace brisklet {
namespace {

constexpr const char* launcher_name = "brisklet";
constexpr const char* launcher_version = "1.0";

// The vendor's own start options for a manifest that lists no JVM arguments.
const Json& default_jvm_arguments() {
  // Static because modern_command keeps a reference to the list while it builds the arguments.
  static const Json defaults = {"-Djava.library.path=${natives_directory}", "-cp", "${classpath}"};
  return defaults;
}

// Strings as they are; rule objects add their value (a string or a list)
// when their rules allow it.
std::vector<std::string> chosen_arguments(const Json& list, const Platform& platform, const Features& features) {
  std::vector<std::string> out;
  // A missing or malformed list counts as an empty one, so a manifest without game arguments still
  // gives a command.
  if (!list.is_array()) return out;
  for (const Json& entry : list) {
    if (entry.is_string()) {
      out.push_back(entry.get<std::string>());
      continue;
    }
    if (!entry.is_object() || !rules_allow(member(entry, "rules"), platform, features)) continue;
    const Json& value = member(entry, "value");
    // An allowed value ["-a", "-b"] becomes two separate arguments in that order; a piece that is
    // not a string is dropped.
    if (value.is_string()) out.push_back(value.get<std::string>());
    if (value.is_array())
      for (const Json& piece : value)
        if (piece.is_string()) out.push_back(piece.get<std::string>());
  }
  return out;
}

PlaceholderValues values_for(const LaunchInputs& in, const ModernLaunchInfo& info) {
  const bool online = in.official_login;
  // Relative to the run directory, which is the game's current directory.
  const std::string game_directory = in.own_game_dir ? ".minecraft/versions/" + in.version_name : ".minecraft";
  // The names stand here without the ${ } around them. Offline play has an entry for the same
  // names as online play: a computed UUID, "0" for the tokens, "legacy" for the user type, and
  // empty text for the client id and xuid.
  return {
      {"natives_directory", utf8_of_path(info.natives_dir)},
      {"launcher_name", launcher_name},
      {"launcher_version", launcher_version},
      {"classpath", info.class_path},
      {"classpath_separator", std::string(1, class_path_separator())},
      {"library_directory", utf8_of_path(libraries_dir())},
      {"version_name", in.version_name},
      {"game_directory", game_directory},
      {"assets_root", ".minecraft/assets"},
      {"game_assets", ".minecraft/assets"},
      {"assets_index_name", info.asset_index_id},
      {"auth_player_name", in.player_name},
      {"auth_uuid", online ? in.session.profile_id : offline_uuid(in.player_name)},
      {"auth_access_token", online ? in.session.access_token : "0"},
      {"auth_session", online ? in.session.access_token : "0"},
      {"clientid", online ? in.session.client_id : ""},
      {"auth_xuid", online ? in.session.xuid : ""},
      {"user_type", online ? in.session.user_type : "legacy"},
      {"user_properties", in.session.user_properties.empty() ? "{}" : in.session.user_properties},
      {"version_type", text_member(info.profile, "type")},
  };
}

}  // namespace

ModernLaunchInfo modern_launch_info(const std::string& name, Json profile, const LibraryPlan& plan,
                                    const VersionFiles& files) {
  ModernLaunchInfo info;
  // Each library brings its separator with it, so the game jar can follow directly: libraries a
  // and b with jar g give a:b:g where the separator is a colon. Without libraries the path is just
  // the jar.
  for (const BatchItem& library : plan.class_path)
    info.class_path += utf8_of_path(library.target) + class_path_separator();
  info.class_path += utf8_of_path(files.game_jar_path);
  info.natives_dir = version_natives_dir(name);
  info.log_argument = files.log_argument;
  info.asset_index_id = files.asset_index_id;
  info.profile = std::move(profile);
  return info;
}

bool is_modern_profile(const Json& profile) { return member(profile, "arguments").is_object(); }

std::string offline_uuid(const std::string& player_name) {
  std::string bytes = md5_bytes("OfflinePlayer:" + player_name);
  // The length check also keeps the two byte writes below in range.
  if (bytes.size() != 16) return {};
  // Only the top bits of the two bytes change: 0xab in byte 6 becomes 0x3b, and 0xff in byte 8
  // becomes 0xbf.
  bytes[6] = char((bytes[6] & 0x0f) | 0x30);  // version 3: name-based
  bytes[8] = char((bytes[8] & 0x3f) | 0x80);  // the standard variant
  return hex_of(bytes);
}

std::vector<std::string> modern_command(const LaunchInputs& in, const ModernLaunchInfo& info,
                                        const Platform& platform) {
  const Features features;  // no window size is set, so no resolution arguments
  const Json& arguments = member(info.profile, "arguments");
  // Falling back matters because the class path reaches Java only through these arguments; nothing
  // else here adds -cp.
  const Json& jvm = member(arguments, "jvm").is_array() ? member(arguments, "jvm") : default_jvm_arguments();
  const PlaceholderValues values = values_for(in, info);
  // Java uses the last of several -Xmx options, so one in the manifest's own JVM arguments
  // overrides this.
  std::vector<std::string> argv = {in.java_path, "-Xmx" + in.max_memory_mb + "m"};
  for (const std::string& piece : chosen_arguments(jvm, platform, features))
    argv.push_back(fill_placeholders_once(piece, values));
  if (!info.log_argument.empty()) argv.push_back(info.log_argument);
  // Agent arguments go in as they are, with no placeholder filling. They must stand before the
  // main class, since Java hands everything after it to the game.
  argv.insert(argv.end(), in.agent_arguments.begin(), in.agent_arguments.end());
  const std::string main_class = text_member(info.profile, "mainClass");
  if (!main_class.empty()) argv.push_back(main_class);
  for (const std::string& piece : chosen_arguments(member(arguments, "game"), platform, features))
    argv.push_back(fill_placeholders_once(piece, values));
  return argv;
}

}  // namespace brisklet
