#include "manage/import_window.h"

#include "manage/legacy_import.h"
#include "manage/version_management.h"

namespace brisklet {

void check_legacy_import(tk::WindowId owner) {
  if (!legacy_import_due()) return;
  tk::message_box({owner, "当前目录发现旧版本游戏,开始导入", "设置", tk::Buttons::ok, {}, 1, tk::Icon::none});
  show_import_window(owner);
}

void show_import_window(tk::WindowId owner) {
  const tk::WindowId window = tk::create_window(owner, "导入旧版本", 320, 100);
  tk::attach_frame(window, tk::builtin_picture("dialog_background.jpg"), tk::rgb(128, 128, 128), 0);
  const tk::Style look{tk::rgb(0, 0, 0), "微软雅黑", 12};
  // 75 px wide, up to the name box: six characters of 12 px do not fit in less.
  tk::add_label(window, {25, 35, 75, 30}, "输入版本名称", look, tk::Align::left, tk::Effect::halo);
  const tk::ControlId name_box = tk::add_edit(window, {100, 35, 100, 25}, "", false, {0, "微软雅黑", 12});
  const tk::ControlId done = tk::add_button(window, {225, 35, 60, 30}, "完成", look);
  tk::show_window(window);

  tk::set_click_handler(window, [name_box, done](tk::WindowId w, tk::ControlId clicked, tk::ControlKind) {
    if (clicked != done) return;
    // Window events are handled during the copy: no second import may start meanwhile.
    tk::set_enabled(done, false);
    const std::string typed = tk::text(name_box);
    switch (import_legacy_installation(typed)) {
      case ImportResult::refused:
        break;
      case ImportResult::name_taken:
        tk::message_box(
            {w, name_taken_text(imported_version_name(typed)), "设置", tk::Buttons::ok, {}, 1, tk::Icon::none});
        break;
      case ImportResult::imported:
      case ImportResult::incomplete:
        tk::close_window(w);
        break;
    }
    tk::set_enabled(done, true);
  });
  tk::run_window(window);
}

}  // namespace brisklet
