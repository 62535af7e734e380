#include "shell/first_run_window.h"

#include "base/settings_store.h"
#include "shell/first_run.h"
#include "toolkit/toolkit.h"

namespace brisklet {
namespace {

struct FirstRunWindow {
  tk::WindowId window = 0;
  tk::ControlId name = 0, memory = 0, java = 0, browse = 0, finish = 0;
};

FirstRunWindow build() {
  FirstRunWindow f;
  f.window = tk::create_window(0, "第一次进入游戏", 400, 180);
  tk::attach_frame(f.window, tk::builtin_picture("dialog_background.jpg"), tk::rgb(128, 128, 128), 0);
  const tk::Style black{tk::rgb(0, 0, 0)};
  tk::add_label(f.window, {25, 35, 65, 30}, "游戏名字", black, tk::Align::left, tk::Effect::halo);
  f.name = tk::add_edit(f.window, {90, 35, 100, 25}, "");
  tk::add_label(f.window, {210, 35, 100, 30}, "最大内存", black, tk::Align::left, tk::Effect::halo);
  f.memory = tk::add_edit(f.window, {270, 35, 70, 25}, "1024");
  tk::add_label(f.window, {340, 35, 100, 30}, "MB", black, tk::Align::left, tk::Effect::outline);
  tk::add_label(f.window, {25, 80, 70, 25}, "java路径", black, tk::Align::left, tk::Effect::outline);
  f.java = tk::add_edit(f.window, {90, 80, 200, 25}, "");
  f.browse = tk::add_button(f.window, {300, 79, 70, 35}, "浏览", black);
  f.finish = tk::add_button(f.window, {290, 125, 85, 35}, "完成设置", black);
  return f;
}

void on_finish(const FirstRunWindow& f) {
  const FirstRunAnswers answers{tk::text(f.name), tk::text(f.memory), tk::text(f.java)};
  if (std::string problem = first_run_problem(answers); !problem.empty()) {
    tk::message_box({f.window, problem, "错误", tk::Buttons::ok, {}, 1, tk::Icon::none});
    return;
  }
  save_first_run_answers(answers);
  tk::close_window(f.window);
}

void on_browse(const FirstRunWindow& f) {
  // Only the Java program that starts the game: java here, javaw.exe on Windows.
  const std::string chosen = tk::open_file_dialog(f.window, "选择java路径", std::string("java|") + java_program_name);
  if (!chosen.empty()) tk::set_text(f.java, chosen);
}

}  // namespace

void show_first_run_window(const JavaSearch& search) {
  const FirstRunWindow f = build();
  tk::set_text(f.name, settings::read(settings::player_name));
  tk::set_text(f.java, settings::read(settings::java_path));
  tk::set_text(f.memory, settings::read(settings::max_memory_mb));
  tk::show_window(f.window);

  write_launcher_profiles_if_missing();
  tk::message_box({f.window, "请完成以下设置", "设置", tk::Buttons::ok, {}, 1, tk::Icon::none});
  tk::set_text(f.java, detect_java_path(search));

  tk::set_click_handler(f.window, [f](tk::WindowId, tk::ControlId clicked, tk::ControlKind) {
    if (clicked == f.finish)
      on_finish(f);
    else if (clicked == f.browse)
      on_browse(f);
  });
  tk::run_window(f.window);
}

}  // namespace brisklet
