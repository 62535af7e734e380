#include "shell/launcher_entry_points.h"

#include "launch/version_list.h"

namespace brisklet {

EntryPoints launcher_entry_points(const Addresses&) {
  EntryPoints entry;
  entry.refresh_version_list = refresh_version_list;
  entry.on_version_selected = remember_selection;
  return entry;
}

}  // namespace brisklet
