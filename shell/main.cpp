// Brisklet: a launcher for the game Minecraft.
#include "base/dir_layout.h"
#include "shell/entry_points_window.h"
#include "shell/startup_window.h"

int main(int argc, char** argv) {
  // The launcher lives in its run directory beside .minecraft.
  brisklet::set_run_directory(brisklet::executable_directory());
  brisklet::start_toolkit(argc, argv);
  static const brisklet::Addresses addresses = brisklet::launcher_addresses();
  brisklet::UpdateSetup update;
  update.public_key_hex = BRISKLET_UPDATE_PUBLIC_KEY;
#ifdef BRISKLET_BUILT_IN_VERSION
  update.built_in_version = BRISKLET_BUILT_IN_VERSION;  // a later build made for the demo update
#endif
  static const brisklet::EntryPoints entry = brisklet::launcher_entry_points(addresses, update);
  return brisklet::run_launcher(addresses, entry);
}
