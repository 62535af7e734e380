#include "shell/startup.h"

#include <thread>

#include "base/event_pump.h"
#include "base/settings_store.h"

namespace brisklet {
namespace {

void run_slot(const std::function<void()>& slot) {
  if (slot) slot();
}

}  // namespace

void start_toolkit(int argc, char** argv) {
  tk::init(argc, argv);
  set_event_pump(tk::process_pending_events);
}

int run_launcher(const Addresses& addresses, const EntryPoints& entry) {
  settings::remove_leftovers();
  if (settings::read_truth(settings::first_run)) run_slot(entry.show_first_run_window);

  const MainWindow& m = build_main_window(addresses, entry);

  // Each refresh runs to completion (it may open its own window) before the next.
  run_slot(entry.refresh_natives);
  run_slot(entry.refresh_skins);
  run_slot(entry.check_sound_files_at_start);
  run_slot(entry.check_legacy_import);
  run_slot(entry.refresh_version_list);

  // The update check may take long; nobody waits for it.
  if (entry.check_for_update) std::thread(entry.check_for_update).detach();

  tk::set_selected_index(m.version_list, settings::read_number(settings::selected_version));
  tk::run_window(m.window);
  return 0;
}

}  // namespace brisklet
