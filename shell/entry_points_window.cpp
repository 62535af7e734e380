#include "shell/entry_points_window.h"

#include "launch/launch_window.h"
#include "launch/version_java.h"
#include "launch/version_list_window.h"
#include "manage/import_window.h"
#include "manage/settings_window.h"
#include "shell/first_run_window.h"
#include "updates/download_centre_window.h"
#include "updates/self_update_window.h"
#include "updates/sound_files_window.h"
#include "updates/start_refresh_window.h"
#include "updates/update_window.h"

namespace brisklet {

EntryPoints launcher_entry_points(const Addresses& addresses, const UpdateSetup& update) {
  EntryPoints entry;
  entry.show_first_run_window = [] { show_first_run_window(); };
  // The main window is built after the entry points, so each slot asks for it when called.
  entry.check_legacy_import = [] { check_legacy_import(main_window().window); };
  const std::string key = update.public_key_hex;  // also vouches for every archive from the update server
  entry.refresh_natives = [addresses, key] { return refresh_natives(main_window().window, addresses, key); };
  entry.refresh_skins = [addresses, key] { refresh_skins(main_window().window, addresses, key); };
  entry.tell_servers_down = [addresses] { tell_servers_down(main_window().window, addresses); };
  entry.check_sound_files_at_start = [addresses] { CheckSoundFilesAtStart(main_window().window, addresses); };
  entry.refresh_version_list = [] { refresh_version_list(main_window().version_list); };
  entry.on_version_selected = remember_selection;
  entry.open_settings_window = [addresses](tk::WindowId owner) { open_settings_window(addresses, owner); };
  // Set above, so the launch takes the real routine for a wrong Java path.
  entry.launch_selected_version = [addresses, open_settings = entry.open_settings_window] {
    return launch_from_window(addresses, {main_window().window, main_window().version_list, open_settings});
  };
  if (update.replaces_itself)
    entry.check_for_update = [addresses, update] { check_for_update(addresses, update, main_window().window); };
  // A loader installer's programs run with the Java their game version starts with, asked over the update window.
  const VersionJava java = [addresses, open_settings = entry.open_settings_window](tk::WindowId over,
                                                                                   const std::string& version) {
    return java_for_version(version, addresses, window_prompts(addresses, {over, 0, open_settings}));
  };
  entry.open_update_window = [addresses, key, java](tk::WindowId owner) {
    open_update_window(owner, addresses, key, java);
  };
  entry.open_download_centre = [addresses] { open_download_centre(addresses); };
  return entry;
}

}  // namespace brisklet
