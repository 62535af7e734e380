#include "shell/start_sequence.h"

#include <thread>

#include "base/settings_store.h"

namespace brisklet {
namespace {

void run_step(const std::function<void()>& step) {
  if (step) step();
}

}  // namespace

void run_start_sequence(const StartSteps& steps) {
  settings::remove_leftovers();
  if (settings::read_truth(settings::first_run)) run_step(steps.show_first_run_window);

  run_step(steps.build_main_window);

  if (!steps.refresh_natives || steps.refresh_natives())
    run_step(steps.refresh_skins);
  else
    run_step(steps.tell_servers_down);
  run_step(steps.check_sound_files_at_start);
  run_step(steps.check_legacy_import);
  run_step(steps.refresh_version_list);

  // The update check may take long; nobody waits for it.
  if (steps.check_for_update) {
    auto start_check = [check = steps.check_for_update] { std::thread(check).detach(); };
    if (steps.when_main_window_opened)
      steps.when_main_window_opened(start_check);
    else
      start_check();
  }

  if (steps.run_main_window) steps.run_main_window(settings::read_number(settings::selected_version));
}

}  // namespace brisklet
