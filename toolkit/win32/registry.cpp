/*
 * Maps ids to windows and controls for the rest of the toolkit. Control entries are owned here,
 * windows are not. An unknown or forgotten id gives null, so callers may keep ids longer than
 * pointers.
 */
#include "toolkit/win32/registry.h"

#include <algorithm>
#include <map>

namespace tk {
namespace {

// Shared by windows and controls, so one number never names both. It starts at 1, leaving 0 to
// mean no id.
int next_id = 1;
std::map<WindowId, FrameWindow*> windows;
std::map<ControlId, std::unique_ptr<ControlEntry>> controls;

}  // namespace

WindowId register_window(FrameWindow* window) {
  WindowId id = next_id++;
  windows[id] = window;
  return id;
}

ControlId register_control(WindowId window, ControlEntry entry) {
  ControlId id = next_id++;
  entry.window = window;
  controls[id] = std::make_unique<ControlEntry>(std::move(entry));
  return id;
}

FrameWindow* find_window(WindowId id) {
  auto it = windows.find(id);
  return it == windows.end() ? nullptr : it->second;
}

ControlEntry* find_control_entry(ControlId id) {
  auto it = controls.find(id);
  return it == controls.end() ? nullptr : it->second.get();
}

ControlEntry* find_control_of(ControlId id, std::initializer_list<ControlKind> kinds) {
  ControlEntry* entry = find_control_entry(id);
  if (!entry || std::find(kinds.begin(), kinds.end(), entry->kind) == kinds.end()) return nullptr;
  return entry;
}

void forget_window(WindowId id) {
  windows.erase(id);
  // Destroys the entries, so pointers to them must not be used afterwards.
  std::erase_if(controls, [id](const auto& item) { return item.second->window == id; });
}

std::vector<WindowId> registered_windows() {
  std::vector<WindowId> ids;
  // A copy in ascending order, so a caller can loop over it while windows come and go.
  for (const auto& [id, window] : windows) ids.push_back(id);
  return ids;
}

std::vector<ControlId> registered_controls(WindowId window) {
  std::vector<ControlId> ids;
  for (const auto& [id, entry] : controls)
    if (entry->window == window) ids.push_back(id);
  return ids;
}

}  // namespace tk
