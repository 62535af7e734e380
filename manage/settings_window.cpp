#include "manage/settings_window.h"

#include "accounts/account_secrets.h"
#include "accounts/account_server.h"
#include "accounts/device_code_window.h"
#include "accounts/login_file.h"
#include "base/settings_store.h"
#include "base/installed_versions.h"
#include "accounts/login.h"
#include "manage/settings_save.h"
#include "manage/version_management.h"

namespace brisklet {
namespace {

constexpr const char* window_title = "游戏设置窗口";
// The Windows build offered javaw.exe and java.exe, which name nothing here;
// "java" comes first so that the runtime's own executable can be picked.
constexpr const char* java_filter = "java|java|javaw.exe|javaw.exe|java.exe|java.exe";

const tk::Style black{tk::rgb(0, 0, 0)};
const tk::Style yahei{0, "微软雅黑", 12};

struct SettingsWindow {
  Addresses addresses;
  tk::WindowId window = 0;
  tk::ControlId name_label = 0, name_box = 0, password_box = 0, login_box = 0;
  tk::ControlId memory_box = 0, random_skin = 0, default_skin = 0, java_box = 0, browse = 0;
  tk::ControlId vendor_source = 0, mirror_source = 0;
  tk::ControlId version_list = 0, shared_dir = 0, own_dir = 0, rename = 0;
  tk::ControlId donation = 0, login_test = 0, delete_login = 0, delete_version = 0, save = 0;
  tk::ControlId microsoft = 0, server_kind = 0, server_box = 0, note = 0;
};

void tell(tk::WindowId owner, const std::string& title, const std::string& text) {
  tk::message_box({owner, text, title, tk::Buttons::ok, {}, 1, tk::Icon::none});
}

void build(SettingsWindow& s, tk::WindowId owner) {
  const tk::WindowId w = s.window = tk::create_window(owner, window_title, 700, 270);
  tk::attach_frame(w, tk::builtin_picture("dialog_background.jpg"), tk::rgb(128, 128, 128), tk::title_close);
  tk::add_group_box(w, {15, 30, 392, 180}, "游戏设置", {0, "微软雅黑"});
  const tk::ControlId management = tk::add_group_box(w, {415, 30, 265, 180}, "游戏管理");
  s.version_list = tk::add_drop_down(w, {490, 50, 180, 25});

  s.name_label = tk::add_label(w, {32, 60, 64, 24}, "游戏名字", black);
  tk::add_label(w, {200, 60, 64, 24}, "密码", black);
  tk::add_label(w, {32, 95, 64, 24}, "最大内存", black);
  tk::add_label(w, {150, 95, 64, 24}, "MB", black);
  tk::add_label(w, {180, 95, 70, 24}, "启动器皮肤", black);
  tk::add_label(w, {32, 135, 80, 24}, "java路径", black);
  tk::add_label(w, {430, 50, 100, 25}, "游戏列表", {0, "宋体", 12});
  tk::add_label(w, {430, 80, 250, 25}, "游戏目录(Forge mods,材质包,存档的目录)", {0, "宋体", 12});
  tk::add_label(w, {430, 160, 245, 25}, "只在1.6以上的版本有效");
  s.donation = tk::add_link(w, {20, 210, 80, 25}, "捐助作者链接", "", {(150u << 24) | 0x0000FFu});

  // Placed into the management group, so they exclude only each other.
  s.shared_dir = tk::add_radio_button(w, {430, 105, 200, 25}, "保存到.minecraft", management);
  s.own_dir = tk::add_radio_button(w, {430, 130, 245, 25}, "保存到.minecraft\\versions\\版本名称\\", management);

  s.rename = tk::add_button(w, {600, 160, 70, 30}, "重命名");
  s.login_test = tk::add_button(w, {200, 215, 100, 35}, "正版登录测试");
  s.delete_login = tk::add_button(w, {310, 215, 100, 35}, "删除正版信息");
  s.delete_version = tk::add_button(w, {460, 215, 100, 35}, "删除选中游戏");
  s.save = tk::add_button(w, {600, 215, 70, 35}, "保存设置");

  s.name_box = tk::add_edit(w, {95, 60, 100, 24}, "", false, yahei);
  s.password_box = tk::add_edit(w, {235, 60, 90, 24}, "", true);
  tk::set_enabled(s.password_box, false);
  s.login_box = tk::add_check_box(w, {320, 60, 100, 24}, "正版登录", yahei);

  s.memory_box = tk::add_edit(w, {95, 95, 50, 24}, "");
  s.random_skin = tk::add_radio_button(w, {240, 95, 80, 24}, "随机皮肤", 0, yahei);
  s.default_skin = tk::add_radio_button(w, {320, 95, 85, 24}, "默认皮肤", 0, yahei);

  s.java_box = tk::add_edit(w, {95, 135, 220, 24}, "");
  s.browse = tk::add_button(w, {330, 133, 50, 28}, "浏览");

  // Which account official login uses.
  s.microsoft = tk::add_radio_button(w, {32, 165, 85, 24}, "微软帐号", 0, yahei);
  s.server_kind = tk::add_radio_button(w, {120, 165, 85, 24}, "外置登录", 0, yahei);
  s.server_box = tk::add_edit(w, {205, 165, 195, 24}, "");
  s.note = tk::add_label(w, {32, 189, 370, 18}, "", {tk::rgb(160, 0, 0), "宋体", 11});
  tk::add_label(w, {430, 186, 50, 20}, "下载源", black);
  s.vendor_source = tk::add_radio_button(w, {482, 186, 55, 20}, std::string(settings::vendor_source), 0, yahei);
  s.mirror_source = tk::add_radio_button(w, {537, 186, 60, 20}, std::string(settings::mirror_source), 0, yahei);

  tk::show_window(w, 7);
  tk::set_close_animation(w, 7);
  tk::set_link_target(s.donation, s.addresses.donation_page);
}

// --- The login row --------------------------------------------------------

void show_account(const SettingsWindow& s, const LoginDetails& account) {
  tk::set_text(s.name_label, "帐号邮箱");
  tk::set_text(s.name_box, account.email);
  if (!account.password.empty()) tk::set_text(s.password_box, account.password);
}

void show_player_name(const SettingsWindow& s) {
  tk::set_text(s.name_box, settings::read(settings::player_name));
  tk::set_text(s.password_box, "");
  tk::set_enabled(s.password_box, false);
}

bool microsoft_chosen(const SettingsWindow& s) { return tk::is_checked(s.microsoft); }

// A Microsoft account needs no e-mail or password here: the sign-in asks in
// the browser, and the player name stays what it was.
void choose_kind(const SettingsWindow& s, bool microsoft) {
  tk::set_checked(s.microsoft, microsoft);
  tk::set_checked(s.server_kind, !microsoft);
  tk::set_enabled(s.server_box, !microsoft);
  if (!tk::is_checked(s.login_box)) return;
  if (microsoft) {
    tk::set_text(s.name_label, "游戏名字");
    show_player_name(s);
  } else {
    tk::set_enabled(s.password_box, true);
    if (auto account = read_login_file()) show_account(s, *account);
  }
}

void on_login_box(const SettingsWindow& s) {
  if (tk::is_checked(s.login_box) && !microsoft_chosen(s)) {
    tk::set_enabled(s.password_box, true);
    if (auto account = read_login_file()) show_account(s, *account);
  } else {
    tk::set_text(s.name_label, "游戏名字");
    show_player_name(s);
  }
}

// Signs in as a launch would, the code window over this one.
std::string test_microsoft_login(const SettingsWindow& s) {
  const LoginResult result = microsoft_login(s.addresses, device_code_prompts(s.window));
  if (result.session) return "测试登录成功";
  return result.failure.empty() ? "测试登录失败" : "测试登录失败:" + result.failure;
}

// The account server the address names, its name shown; nothing when the
// address names none.
std::optional<AccountServer> check_server(const SettingsWindow& s) {
  std::optional<AccountServer> server = resolve_account_server(tk::text(s.server_box));
  if (server) tk::set_text(s.note, "外置登录服务器:" + server->server_name);
  return server;
}

// Without an address the old account service is asked.
std::string test_server_login(const SettingsWindow& s) {
  const std::string email = tk::text(s.name_box), password = tk::text(s.password_box);
  if (tk::text(s.server_box).empty()) return test_login(s.addresses, email, password) ? "测试登录成功" : "测试登录失败";
  const std::optional<AccountServer> server = check_server(s);
  if (!server) return "测试登录失败:外置登录服务器地址无效";
  // Any of the account's profiles proves the password.
  const auto first_profile = [](const std::vector<std::string>&) { return 0; };
  return server_login(*server, email, password, first_profile) ? "测试登录成功" : "测试登录失败";
}

void on_login_test(const SettingsWindow& s) {
  if (!tk::is_checked(s.login_box)) return tell(s.window, "正版登录测试", "没有选择正版登录");
  // The request keeps handling window events; a disabled window takes no
  // second click meanwhile, yet goes on painting.
  tk::set_window_enabled(s.window, false);
  const std::string outcome = microsoft_chosen(s) ? test_microsoft_login(s) : test_server_login(s);
  tk::set_window_enabled(s.window, true);
  tell(s.window, "正版登录测试", outcome);
}

void on_delete_login(const SettingsWindow& s) {
  forget_all_accounts();
  tk::set_checked(s.login_box, false);
  show_player_name(s);
  tell(s.window, "提示：", "删除成功");
}

// --- The versions ---------------------------------------------------------

std::string selected_version(const SettingsWindow& s) {
  const int index = tk::selected_index(s.version_list);
  return index >= 1 ? tk::item_text(s.version_list, index) : std::string();
}

void update_directory_choice(const SettingsWindow& s) {
  const std::string name = selected_version(s);
  // No version, nothing to choose; a legacy version always runs in .minecraft.
  const VersionEntry version = version_entry(name);
  const bool choosable = !name.empty() && !version.is_legacy;
  tk::set_enabled(s.shared_dir, choosable);
  tk::set_enabled(s.own_dir, choosable);
  if (!choosable) return;
  tk::set_checked(s.own_dir, version.has_own_game_dir);
  tk::set_checked(s.shared_dir, !version.has_own_game_dir);
}

void fill_settings_version_list(const SettingsWindow& s) {
  tk::clear_items(s.version_list);
  for (const std::string& name : list_installed_versions()) tk::add_item(s.version_list, name);
  tk::set_selected_index(s.version_list, 1);
  update_directory_choice(s);
  tk::redraw(s.version_list);
}

void on_directory_choice(const SettingsWindow& s, bool own) {
  const std::string name = selected_version(s);
  if (name.empty()) return;
  set_own_game_dir(name, own);
  update_directory_choice(s);  // shows what the folder now holds
}

void on_delete_version(const SettingsWindow& s) {
  const std::string name = selected_version(s);
  if (name.empty()) return;
  const tk::Answer answer = tk::message_box({s.window,
                                             "你确认要删除此版本游戏吗\r\n将会删除.minecraft\\versions\\" + name,
                                             "设置",
                                             tk::Buttons::ok_cancel,
                                             {},
                                             1,
                                             tk::Icon::none});
  if (answer != tk::Answer::ok) return;
  delete_version(name);
  fill_settings_version_list(s);
}

void on_rename(const SettingsWindow& s) {
  const std::string old_name = selected_version(s);
  if (old_name.empty()) return;
  const std::string new_name = open_rename_window(s.window);
  if (new_name.empty()) return;
  switch (rename_version(old_name, new_name)) {
    case RenameResult::renamed:
      break;
    case RenameResult::invalid_name:
      tell(s.window, "设置", "游戏名字不能含有/或\\,也不能是.或..");
      break;
    case RenameResult::name_taken:
      tell(s.window, "设置", name_taken_text(new_name));
      break;
    case RenameResult::failed:
      tell(s.window, "设置", "重命名失败,游戏保持原样");
      break;
  }
  fill_settings_version_list(s);
}

// --- Saving and the rest --------------------------------------------------

void on_save(const SettingsWindow& s) {
  const bool server_account = tk::is_checked(s.login_box) && !microsoft_chosen(s) && !tk::text(s.server_box).empty();
  if (server_account) {
    tk::set_window_enabled(s.window, false);
    const bool found = check_server(s).has_value();
    tk::set_window_enabled(s.window, true);
    if (!found) return tell(s.window, "设置", "外置登录服务器地址无效,设置没有改变");
  }
  const SettingsForm form{tk::text(s.name_box), tk::text(s.password_box), tk::is_checked(s.login_box),
                          tk::text(s.java_box), tk::text(s.memory_box),   tk::is_checked(s.default_skin),
                          microsoft_chosen(s),  tk::text(s.server_box), tk::is_checked(s.mirror_source)};
  if (save_settings(form) == SaveResult::login_not_stored)
    return tell(s.window, "设置", "没有可用的密钥环,正版帐号无法保存,设置没有改变");
  tk::close_window(s.window);
}

void on_browse(const SettingsWindow& s) {
  const std::string chosen = tk::open_file_dialog(s.window, "选择java", java_filter);
  if (!chosen.empty()) tk::set_text(s.java_box, chosen);
}

void choose_skin(const SettingsWindow& s, bool default_skin) {
  // The two choices sit directly in the window: this pair excludes itself.
  tk::set_checked(s.default_skin, default_skin);
  tk::set_checked(s.random_skin, !default_skin);
}

void choose_source(const SettingsWindow& s, bool mirror) {
  tk::set_checked(s.mirror_source, mirror);
  tk::set_checked(s.vendor_source, !mirror);
}

void on_click(const SettingsWindow& s, tk::ControlId c) {
  if (c == s.save)
    on_save(s);
  else if (c == s.browse)
    on_browse(s);
  else if (c == s.login_box)
    on_login_box(s);
  else if (c == s.delete_version)
    on_delete_version(s);
  else if (c == s.shared_dir || c == s.own_dir)
    on_directory_choice(s, c == s.own_dir);
  else if (c == s.rename)
    on_rename(s);
  else if (c == s.login_test)
    on_login_test(s);
  else if (c == s.delete_login)
    on_delete_login(s);
  else if (c == s.random_skin || c == s.default_skin)
    choose_skin(s, c == s.default_skin);
  else if (c == s.vendor_source || c == s.mirror_source)
    choose_source(s, c == s.mirror_source);
  else if (c == s.microsoft || c == s.server_kind)
    choose_kind(s, c == s.microsoft);
}

void fill_settings(const SettingsWindow& s) {
  tk::set_text(s.name_box, settings::read(settings::player_name));
  tk::set_text(s.java_box, settings::read(settings::java_path));
  tk::set_text(s.memory_box, settings::read(settings::max_memory_mb));
  tk::set_change_handler(s.version_list, [&s](int) { update_directory_choice(s); });

  choose_skin(s, settings::read(settings::background_mode) != settings::random_skin);
  choose_source(s, settings::read(settings::download_source) == settings::mirror_source);
  tk::set_text(s.server_box, settings::read(settings::account_server));
  const std::string unavailable = microsoft_unavailable_reason(s.addresses);
  tk::set_text(s.note, unavailable);
  tk::set_enabled(s.microsoft, unavailable.empty());
  const bool microsoft = unavailable.empty() && settings::read(settings::login_kind) == settings::microsoft_login;
  choose_kind(s, microsoft);

  if (!settings::read_truth(settings::official_login)) return;
  if (microsoft) return tk::set_checked(s.login_box, true);
  if (auto account = read_login_file()) {
    tk::set_enabled(s.password_box, true);
    show_account(s, *account);
    tk::set_checked(s.login_box, true);
  }
}

}  // namespace

void open_settings_window(const Addresses& addresses, tk::WindowId owner) {
  SettingsWindow s;
  s.addresses = addresses;
  build(s, owner);
  tk::set_click_handler(s.window, [&s](tk::WindowId, tk::ControlId c, tk::ControlKind) { on_click(s, c); });
  fill_settings(s);
  fill_settings_version_list(s);
  tk::run_window(s.window);
}

std::string open_rename_window(tk::WindowId owner) {
  const tk::WindowId w = tk::create_window(owner, window_title, 300, 58);
  tk::attach_frame(w, tk::builtin_picture("dialog_background.jpg"), tk::rgb(128, 128, 128), 0);
  tk::add_label(w, {15, 15, 80, 25}, "输入游戏名字");
  const tk::ControlId box = tk::add_edit(w, {105, 15, 100, 25}, "");
  const tk::ControlId save = tk::add_button(w, {215, 15, 70, 25}, "保存");
  tk::show_window(w, 7);
  tk::set_close_animation(w, 7);

  std::string entered;
  tk::set_click_handler(w, [&](tk::WindowId, tk::ControlId c, tk::ControlKind) {
    if (c != save || tk::text(box).empty()) return;
    entered = tk::text(box);
    tk::close_window(w);
  });
  tk::run_window(w);
  return entered;
}

}  // namespace brisklet
