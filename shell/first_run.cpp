#include "shell/first_run.h"

#include "base/dir_layout.h"
#include "platform/file_io.h"
#include "base/settings_store.h"
#include "platform/java_detection.h"

namespace brisklet {

void write_launcher_profiles_if_missing() {
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(launcher_profiles_file(), ec))) return;
  std::filesystem::create_directories(game_dir(), ec);
  replace_file(launcher_profiles_file(), std::string(launcher_profiles_template));
}

std::string first_run_problem(const FirstRunAnswers& answers) {
  if (answers.java_path.empty() || answers.java_path == java_not_found) return "没有选择java路径";
  if (answers.player_name.empty()) return "没有填写游戏名字";
  return "";
}

void save_first_run_answers(const FirstRunAnswers& answers) {
  settings::write(settings::player_name, answers.player_name);
  settings::write(settings::java_path, answers.java_path);
  settings::write(settings::max_memory_mb, answers.max_memory_mb);
  settings::write(settings::first_run, settings::no);
}

}  // namespace brisklet
