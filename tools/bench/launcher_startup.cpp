// The launcher's own start-up, measured to the end of its main window's first frame.
#include <QApplication>

#include "base/dir_layout.h"
#include "shell/entry_points_window.h"
#include "shell/startup_window.h"
#include "startup_probe.h"

int main(int argc, char** argv) {
  brisklet::set_run_directory(std::filesystem::current_path());
  brisklet::start_toolkit(argc, argv);
  watch_first_frame([] { tk::close_window(brisklet::main_window().window); });
  static const brisklet::Addresses addresses = brisklet::launcher_addresses();
  static const brisklet::EntryPoints entry = brisklet::launcher_entry_points(addresses);
  return brisklet::run_launcher(addresses, entry);
}
