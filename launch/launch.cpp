/*
 * Takes one start from the stored settings to a running process, stopping at the first step that
 * fails. Login comes first, then the selected version and the Java path are checked, and a single
 * LaunchInputs gathers the results for the command builders. A legacy version gets its command
 * directly; any other goes through its manifest, where an empty command means that the start ends
 * without a process.
 */
#include "launch/launch.h"

#include <filesystem>

#include "base/path_text.h"
#include "base/settings_store.h"
#include "base/name_safety.h"
#include "base/installed_versions.h"
#include "accounts/account_login.h"
#include "accounts/injector.h"
#include "platform/game_process.h"
#include "platform/system_name.h"
#include "launch/launch_command.h"
#include "launch/manifest_launch.h"
#include "launch/modern_launch.h"
#include "launch/version_java.h"
#include "launch/version_profile.h"

namespace brisklet {
namespace {

// The constant false lets a caller return this call as the result of the failed launch.
bool java_is_wrong(const LaunchPrompts& prompts) {
  prompts.warn("设置", "java路径有误,是否已经安装java?");
  prompts.open_settings();
  return false;
}

// The command for a version started from its manifest, in either form; empty
// when the start stops here.
std::vector<std::string> manifest_version_command(LaunchInputs& in, const Addresses& addresses,
                                                  const LaunchPrompts& prompts) {
  // A profile that did not load is narrowed down in steps: first a parent that is not installed,
  // then a manifest that is too large, then any other manifest that exists. With a loaded profile
  // both texts stay empty and the checks fall through.
  std::optional<Json> profile = load_profile(in.version_name);
  if (const std::string parent = profile ? "" : missing_parent(in.version_name); !parent.empty()) {
    prompts.warn("警告", "此版本需要先安装版本" + parent);
    return {};
  }
  if (const std::string large = profile ? "" : oversized_manifest(in.version_name); !large.empty()) {
    prompts.warn("警告", "版本文件" + large + ".json过大,无法启动游戏");
    return {};
  }
  std::error_code ec;
  // Only a version without a manifest starts the old way; one whose manifest
  // or chain of parents cannot be read would start a jar that is not there.
  if (!profile && std::filesystem::exists(version_manifest(in.version_name), ec)) {
    prompts.warn("警告", broken_version_text);
    return {};
  }
  // Asked before the libraries are resolved, so a Java that does not fit ends the start before any
  // of them is fetched.
  if (profile && !java_fits(*profile, in.java_path, addresses, prompts)) return {};
  if (profile && is_modern_profile(*profile)) {
    const Path game_directory = in.own_game_dir ? version_dir(in.version_name) : game_dir();
    // The profile is moved from here, so nothing after this call may read it; the next line
    // returns in both cases.
    auto info = resolve_modern_manifest(in.version_name, std::move(*profile), game_directory, addresses, prompts);
    return info ? modern_command(in, *info, this_platform()) : std::vector<std::string>{};
  }
  std::optional<ManifestLaunchInfo> info;
  const std::string jar = profile ? text_member(*profile, "jar") : "";
  if (is_plain_name(jar)) {  // merged with its parent, whose jar it runs
    info = resolve_manifest_reading(read_manifest_json(*profile, jar, addresses), prompts);
  } else {
    info = resolve_manifest(in.version_name, addresses, prompts);
  }
  return info ? manifest_command(in, *info) : std::vector<std::string>{};
}

}  // namespace

bool launch_selected_version(const Addresses& addresses, const LaunchPrompts& prompts) {
  LaunchInputs in;
  in.java_path = settings::read(settings::java_path);
  in.max_memory_mb = settings::read(settings::max_memory_mb);
  in.player_name = settings::read(settings::player_name);
  in.official_login = settings::read_truth(settings::official_login);

  if (in.official_login) {
    LoginResult result = log_in(addresses, prompts.microsoft, prompts.choose_profile);
    // A session with a server root also needs the injector jar. Without the jar the whole result
    // is replaced by one that has no session, so the check below reports a failed login and a
    // failed injector in the same way.
    if (result.session && !result.session->server_root.empty()) {
      const InjectorJar agent = ensure_injector(addresses);
      if (agent.jar.empty())
        result = {std::nullopt, agent.failure};
      else
        in.agent_arguments =
            injector_arguments(agent.jar, result.session->server_root, result.session->server_metadata);
    }
    if (!result.session) {
      prompts.warn("警告", result.failure.empty() ? "登录失败" : "登录失败:" + result.failure);
      return false;
    }
    in.session = *result.session;
    in.player_name = result.session->profile_name;
  }

  in.version_name = prompts.selected_version();
  if (in.version_name.empty()) {
    prompts.warn("警告", "没有选择游戏,请选择或点击更新按钮更新游戏");
    return false;
  }

  std::error_code ec;
  // The error_code overload gives false instead of throwing, so a missing file, a folder and an
  // unreadable path all end in the settings window.
  if (in.java_path.empty() || !std::filesystem::is_regular_file(path_from_utf8(in.java_path), ec))
    return java_is_wrong(prompts);

  const VersionEntry version = version_entry(in.version_name);
  // Must be set before either command is built: the manifest path derives the game directory from
  // it.
  in.own_game_dir = version.has_own_game_dir;
  std::vector<std::string> command;
  if (version.is_legacy) {
    command = legacy_command(in);
  } else {
    command = manifest_version_command(in, addresses, prompts);
    if (command.empty()) return false;
  }
  // A Java that cannot run at all is the Java path's fault, not a started game.
  if (!start_game_process(command)) return java_is_wrong(prompts);
  return true;
}

}  // namespace brisklet
