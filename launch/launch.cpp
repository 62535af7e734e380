#include "launch/launch.h"

#include <filesystem>

#include "base/settings_store.h"
#include "base/version_catalogue.h"
#include "downloads/login.h"
#include "launch/game_process.h"
#include "launch/launch_command.h"
#include "launch/manifest_launch.h"
#include "launch/version_list.h"

namespace brisklet {
namespace {

void warn(tk::WindowId owner, const std::string& title, const std::string& text) {
  tk::message_box({owner, text, title, tk::Buttons::ok, {}, 1, tk::Icon::none});
}

bool java_is_wrong(const LaunchHost& host) {
  warn(host.owner, "设置", "java路径有误,是否已经安装java?");
  if (host.open_settings_window) host.open_settings_window(host.owner);
  return false;
}

}  // namespace

bool launch_selected_version(const Addresses& addresses, const LaunchHost& host) {
  LaunchInputs in;
  in.java_path = settings::read(settings::java_path);
  in.max_memory_mb = settings::read(settings::max_memory_mb);
  in.player_name = settings::read(settings::player_name);
  in.official_login = settings::read_truth(settings::official_login);

  if (in.official_login) {
    auto session = login(addresses);
    if (!session) {
      warn(host.owner, "警告", "登录失败");
      return false;
    }
    in.session = *session;
    in.player_name = session->profile_name;
  }

  in.version_name = selected_version_name(host.version_list);
  if (in.version_name.empty()) {
    warn(host.owner, "警告", "没有选择游戏,请选择或点击更新按钮更新游戏");
    return false;
  }

  std::error_code ec;
  if (in.java_path.empty() || !std::filesystem::is_regular_file(in.java_path, ec)) return java_is_wrong(host);

  const VersionEntry version = version_entry(in.version_name);
  in.own_game_dir = version.has_own_game_dir;
  std::vector<std::string> command;
  if (version.is_legacy) {
    command = legacy_command(in);
  } else {
    auto info = resolve_manifest(in.version_name, addresses, host.owner);
    if (!info) return false;
    command = manifest_command(in, *info);
  }
  // A Java that cannot run at all is the Java path's fault, not a started game.
  if (!start_game_process(command)) return java_is_wrong(host);
  return true;
}

}  // namespace brisklet
