#pragma once
// The main window, the launcher's one long-lived window, and the entry points
// through which its start-up and its buttons reach the other parts.
#include <functional>

#include "base/addresses.h"
#include "toolkit/toolkit.h"

namespace brisklet {

// One slot per entry point; an empty slot does nothing.
struct EntryPoints {
  std::function<void()> show_first_run_window;
  std::function<bool()> refresh_natives;  // false: neither the update server nor its mirror answered
  std::function<void()> refresh_skins;
  std::function<void()> tell_servers_down;
  std::function<void()> check_sound_files_at_start;
  std::function<void()> check_legacy_import;
  std::function<void()> refresh_version_list;
  std::function<void()> check_for_update;         // runs on a worker thread
  std::function<bool()> launch_selected_version;  // true: the game was started
  std::function<void(tk::WindowId owner)> open_update_window;
  std::function<void(tk::WindowId owner)> open_settings_window;
  std::function<void()> open_download_centre;
  std::function<void(int index)> on_version_selected;  // the player picked entry `index`
};

struct MainWindow {
  tk::WindowId window = 0;
  tk::ControlId title_link = 0;
  tk::ControlId launch_button = 0;
  tk::ControlId update_button = 0;
  tk::ControlId download_centre_button = 0;
  tk::ControlId settings_button = 0;
  tk::ControlId version_list = 0;
  tk::ControlId open_directory_link = 0;
};

// The main window of this process (all ids 0 before it is built).
const MainWindow& main_window();

// Builds and shows the main window with the background that background_mode
// chooses, its controls and its click dispatcher.
const MainWindow& build_main_window(const Addresses& addresses, const EntryPoints& entry);

// The click dispatcher of the main window.
void on_main_click(tk::ControlId control, const EntryPoints& entry);

}  // namespace brisklet
