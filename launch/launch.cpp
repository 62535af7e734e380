#include "launch/launch.h"

#include <filesystem>

#include "base/path_text.h"
#include "base/settings_store.h"
#include "base/name_safety.h"
#include "base/installed_versions.h"
#include "accounts/account_login.h"
#include "accounts/injector.h"
#include "platform/game_process.h"
#include "launch/java_runtime.h"
#include "launch/java_version.h"
#include "launch/launch_command.h"
#include "launch/manifest_launch.h"
#include "launch/modern_launch.h"
#include "launch/runtime_manifest.h"
#include "launch/runtime_system.h"
#include "launch/version_profile.h"

namespace brisklet {
namespace {

bool java_is_wrong(const LaunchPrompts& prompts) {
  prompts.warn("设置", "java路径有误,是否已经安装java?");
  prompts.open_settings();
  return false;
}

// Asks whether to download the runtime the version names, and installs it;
// true when the version is to start with it.
bool java_downloaded(int required, int found, const std::string& component, LaunchInputs& in,
                     const Addresses& addresses, const LaunchPrompts& prompts) {
  const std::string name = "Java " + std::to_string(required);
  if (!prompts.ask("下载" + name, java_download_text(required, found))) return false;
  const std::string java = install_runtime(component, addresses, prompts);
  if (java.empty()) {
    prompts.warn("警告", name + "下载失败");
    return false;
  }
  in.java_path = java;
  return true;
}

// False when the set Java is older than the version needs and the player
// takes neither a newer one that was found nor a download; taking a found one
// changes the setting, while a runtime downloaded for the version serves such
// versions only and is used without asking.
bool java_fits(const Json& profile, LaunchInputs& in, const Addresses& addresses, const LaunchPrompts& prompts) {
  const Json& java_version = member(profile, "javaVersion");
  const Json& wanted = member(java_version, "majorVersion");
  if (!wanted.is_number_integer()) return true;
  const int required = wanted.get<int>();
  const int found = java_major_version(in.java_path);
  if (found == 0 || found >= required) return true;  // a Java we cannot read is given its chance
  const std::string component = text_member(java_version, "component");
  if (const std::string java = component.empty() ? "" : runtime_java(component); !java.empty()) {
    in.java_path = java;
    return true;
  }
  const std::optional<JavaOffer> offer = java_for(required);
  if (!offer && !component.empty() && !this_runtime_system().list_key.empty())
    return java_downloaded(required, found, component, in, addresses, prompts);
  const std::string text = java_too_old_text(required, found, offer);
  if (!offer) {
    prompts.warn("警告", text);
    return false;
  }
  if (!prompts.ask("警告", text)) return false;
  settings::write(settings::java_path, offer->path);
  in.java_path = offer->path;
  return true;
}

// The command for a version started from its manifest, in either form; empty
// when the start stops here.
std::vector<std::string> manifest_version_command(LaunchInputs& in, const Addresses& addresses,
                                                  const LaunchPrompts& prompts) {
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
  if (profile && !java_fits(*profile, in, addresses, prompts)) return {};
  if (profile && is_modern_profile(*profile)) {
    const Path game_directory = in.own_game_dir ? version_dir(in.version_name) : game_dir();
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
  if (in.java_path.empty() || !std::filesystem::is_regular_file(path_from_utf8(in.java_path), ec))
    return java_is_wrong(prompts);

  const VersionEntry version = version_entry(in.version_name);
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
