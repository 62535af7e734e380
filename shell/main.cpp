// Brisklet: a launcher for the game Minecraft.
#include "base/dir_layout.h"
#include "base/path_text.h"
#include "platform/hand_over.h"
#include "shell/entry_points_window.h"
#include "shell/startup_window.h"
#include "updates/offer_helper.h"

int main(int argc, char** argv) {
  static const brisklet::Addresses addresses = brisklet::launcher_addresses();
  if (brisklet::started_as_offer_helper(argc, argv)) return brisklet::run_offer_helper(argc, argv, addresses);
  brisklet::start_toolkit(argc, argv);
  const brisklet::RunPlace place = brisklet::choose_run_place(
      brisklet::executable_directory(), brisklet::user_data_directory(), brisklet::installed_files_directory());
  if (place.folder.empty()) return brisklet::tell_no_run_directory(place.problem);
  brisklet::set_run_place(place);
  brisklet::remove_replaced_build();
  brisklet::UpdateSetup update;
  update.public_key_hex = BRISKLET_UPDATE_PUBLIC_KEY;
  // An installed launcher is updated by the package manager, never by itself.
  update.replaces_itself = BRISKLET_SELF_UPDATE && place.form == brisklet::RunForm::portable;
#ifdef BRISKLET_BUILT_IN_VERSION
  update.built_in_version = BRISKLET_BUILT_IN_VERSION;  // a later build made for the demo update
#endif
  brisklet::ask_through_helper(update, brisklet::utf8_of_path(brisklet::executable_file()));
  static const brisklet::EntryPoints entry = brisklet::launcher_entry_points(addresses, update);
  return brisklet::run_launcher(addresses, entry);
}
