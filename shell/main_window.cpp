#include "shell/main_window.h"

#include "base/dir_layout.h"
#include "base/path_text.h"
#include "platform/file_io.h"
#include "platform/open_path.h"
#include "base/settings_store.h"
#include "shell/background_choice.h"

namespace brisklet {
namespace {

MainWindow the_window;
// The launch handles window events while it waits (for the login, say), so
// the button can be clicked again meanwhile: that click must not start a
// second launch inside the first.
bool launch_under_way = false;

tk::Picture background_picture() {
  BackgroundChoice choice = choose_background(settings::read(settings::background_mode), skin_dir());
  switch (choice.kind) {
    case BackgroundKind::built_in:
      return tk::builtin_picture("main_background.jpg");
    case BackgroundKind::file:
      return read_file(choice.file).value_or("");
    case BackgroundKind::none:
      break;
  }
  return {};
}

void open_selected_version_folder() {
  const std::string name = tk::text(the_window.version_list);
  if (name.empty()) return;
  open_with_desktop(utf8_of_path(version_dir(name)));
}

template <typename Slot, typename... Args>
auto call(const Slot& slot, Args&&... args) {
  using R = decltype(slot(std::forward<Args>(args)...));
  if (!slot) return R();
  return slot(std::forward<Args>(args)...);
}

}  // namespace

const MainWindow& main_window() { return the_window; }

const MainWindow& build_main_window(const Addresses& addresses, const EntryPoints& entry) {
  MainWindow& m = the_window;
  m.window = tk::create_window(0, "Brisklet", 720, 450);
  tk::attach_frame(m.window, background_picture(), tk::rgb(255, 255, 255), tk::title_close);
  tk::show_window(m.window, 7);
  tk::set_close_animation(m.window, 7);

  m.title_link =
      tk::add_link(m.window, {14, 8, 160, 34}, "Brisklet", "", {tk::rgb(255, 255, 255), "微软雅黑", 24, true});
  m.launch_button = tk::add_button(m.window, {430, 310, 150, 75}, "启动游戏", {0, "微软雅黑", 25, true});
  m.update_button = tk::add_button(m.window, {590, 310, 100, 35}, "更新游戏");
  m.download_centre_button = tk::add_button(m.window, {590, 270, 100, 35}, "下载中心");
  m.settings_button = tk::add_button(m.window, {590, 350, 100, 35}, "设置");
  m.version_list = tk::add_drop_down(m.window, {450, 390, 185, 30});
  tk::set_change_handler(m.version_list, [&entry](int index) { call(entry.on_version_selected, index); });
  m.open_directory_link = tk::add_link(m.window, {630, 393, 100, 25}, "打开目录", "", {tk::rgb(0, 0, 255), "宋体", 15});
  tk::set_link_target(m.title_link, addresses.home_page);

  tk::set_click_handler(
      m.window, [&entry](tk::WindowId, tk::ControlId control, tk::ControlKind) { on_main_click(control, entry); });
  return m;
}

void on_main_click(tk::ControlId control, const EntryPoints& entry) {
  const MainWindow& m = the_window;
  if (control == m.launch_button) {
    if (launch_under_way) return;
    launch_under_way = true;
    const bool started = call(entry.launch_selected_version);
    launch_under_way = false;
    // Once the game runs, the launcher has done its job and closes.
    if (started) tk::close_window(m.window);
  } else if (control == m.update_button) {
    call(entry.open_update_window, m.window);
    call(entry.refresh_version_list);
  } else if (control == m.settings_button) {
    call(entry.open_settings_window, m.window);
    call(entry.refresh_version_list);
  } else if (control == m.open_directory_link) {
    open_selected_version_folder();
  } else if (control == m.download_centre_button) {
    call(entry.open_download_centre);
  }
}

}  // namespace brisklet
