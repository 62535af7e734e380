#include "launch/version_list.h"

#include "launch/version_catalogue.h"
#include "shell/main_window.h"
#include "shell/settings_store.h"

namespace brisklet {

void refresh_version_list() {
  const tk::ControlId list = main_window().version_list;
  tk::clear_items(list);
  for (const std::string& name : list_installed_versions()) tk::add_item(list, name);
  tk::set_selected_index(list, settings::read_number(settings::selected_version));
  tk::redraw(list);
}

void remember_selection(int index) { settings::write(settings::selected_version, std::to_string(index)); }

std::string selected_version_name() {
  const tk::ControlId list = main_window().version_list;
  int index = tk::selected_index(list);
  return index >= 1 ? tk::item_text(list, index) : std::string();
}

}  // namespace brisklet
