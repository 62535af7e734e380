#include "launch/version_list_window.h"

#include "base/settings_store.h"
#include "base/installed_versions.h"

namespace brisklet {

void refresh_version_list(tk::ControlId list) {
  tk::clear_items(list);
  for (const std::string& name : list_installed_versions()) tk::add_item(list, name);
  tk::set_selected_index(list, settings::read_number(settings::selected_version));
  tk::redraw(list);
}

void remember_selection(int index) { settings::write(settings::selected_version, std::to_string(index)); }

std::string selected_version_name(tk::ControlId list) {
  int index = tk::selected_index(list);
  return index >= 1 ? tk::item_text(list, index) : std::string();
}

}  // namespace brisklet
