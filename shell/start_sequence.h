#pragma once
// The start-up sequence in its order: first-run setup, the main window, the
// start-time refreshes, the self-update worker (once the main window stands
// open), then the main window's event loop. Each step is the caller's; an
// empty one is skipped.
#include <functional>

namespace brisklet {

struct StartSteps {
  std::function<void()> show_first_run_window;  // only while the first run is not done
  std::function<void()> build_main_window;
  // Each runs to completion (it may open its own window) before the next.
  // False when neither the update server nor its mirror answered: then the
  // player is told once and the skin refresh, which asks the same servers, is skipped.
  std::function<bool()> refresh_natives;
  std::function<void()> refresh_skins;
  std::function<void()> tell_servers_down;
  std::function<void()> check_sound_files_at_start;
  std::function<void()> check_legacy_import;
  std::function<void()> refresh_version_list;
  std::function<void()> check_for_update;  // on a worker thread nobody waits for
  // Calls its argument once the main window stands open; empty: at once.
  // Loading the network and crypto libraries beside the first frame would
  // slow that frame, and the update check has no hurry.
  std::function<void(std::function<void()>)> when_main_window_opened;
  // Selects the remembered version and returns when the main window is gone.
  std::function<void(int selected)> run_main_window;
};

// Clears what an earlier run left in the settings, then runs the steps.
void run_start_sequence(const StartSteps& steps);

}  // namespace brisklet
