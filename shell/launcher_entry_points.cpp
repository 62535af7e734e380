#include "shell/launcher_entry_points.h"

#include "launch/launch.h"
#include "launch/version_list.h"
#include "updates/sound_files.h"
#include "updates/start_refresh.h"

namespace brisklet {

EntryPoints launcher_entry_points(const Addresses& addresses) {
  EntryPoints entry;
  // The main window is built after the entry points, so each slot asks for it when called.
  entry.refresh_natives = [addresses] { refresh_natives(main_window().window, addresses); };
  entry.refresh_skins = [addresses] { refresh_skins(main_window().window, addresses); };
  entry.check_sound_files_at_start = [addresses] { CheckSoundFilesAtStart(main_window().window, addresses); };
  entry.refresh_version_list = [] { refresh_version_list(main_window().version_list); };
  entry.on_version_selected = remember_selection;
  entry.launch_selected_version = [addresses, open_settings = entry.open_settings_window] {
    return launch_selected_version(addresses, {main_window().window, main_window().version_list, open_settings});
  };
  return entry;
}

}  // namespace brisklet
