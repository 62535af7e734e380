#include "accounts/profile_choice_window.h"

namespace brisklet {

int open_profile_choice_window(tk::WindowId owner, const std::vector<std::string>& names) {
  const tk::WindowId w = tk::create_window(owner, "选择角色", 300, 100);
  tk::attach_frame(w, tk::builtin_picture("dialog_background.jpg"), tk::rgb(128, 128, 128), tk::title_close);
  tk::add_label(w, {15, 35, 270, 20}, "这个帐号有多个角色,请选择要使用的角色:", {tk::rgb(0, 0, 0)});
  const tk::ControlId list = tk::add_drop_down(w, {15, 62, 180, 25});
  const tk::ControlId ok = tk::add_button(w, {210, 60, 75, 28}, "确定");
  for (const std::string& name : names) tk::add_item(list, name);
  tk::set_selected_index(list, 1);
  tk::show_window(w, 7);
  tk::set_close_animation(w, 7);

  int chosen = -1;
  tk::set_click_handler(w, [&](tk::WindowId, tk::ControlId c, tk::ControlKind) {
    if (c != ok || tk::selected_index(list) < 1) return;
    chosen = tk::selected_index(list) - 1;
    tk::close_window(w);
  });
  tk::run_window(w);
  return chosen;
}

}  // namespace brisklet
