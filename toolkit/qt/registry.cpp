#include "toolkit/qt/registry.h"

#include <map>

#include "toolkit/qt/frame_window.h"

namespace tk {
namespace {

int next_id = 1;
std::map<WindowId, QPointer<FrameWindow>> windows;
std::map<ControlId, ControlEntry> controls;

}  // namespace

WindowId register_window(FrameWindow* window) {
  WindowId id = next_id++;
  windows[id] = window;
  return id;
}

ControlId register_control(WindowId window, QWidget* widget, ControlKind kind) {
  ControlId id = next_id++;
  controls[id] = ControlEntry{widget, kind, window, {}, {}};
  widget->setProperty("tk_control_id", id);
  return id;
}

FrameWindow* find_window(WindowId id) {
  auto it = windows.find(id);
  return it == windows.end() ? nullptr : it->second.data();
}

ControlEntry* find_control_entry(ControlId id) {
  auto it = controls.find(id);
  if (it == controls.end() || !it->second.widget) return nullptr;
  return &it->second;
}

QWidget* find_widget(ControlId id) {
  ControlEntry* entry = find_control_entry(id);
  return entry ? entry->widget.data() : nullptr;
}

void forget_window(WindowId id) {
  windows.erase(id);
  std::erase_if(controls, [id](const auto& item) { return item.second.window == id; });
}

std::vector<WindowId> registered_windows() {
  std::vector<WindowId> ids;
  for (const auto& [id, window] : windows)
    if (window) ids.push_back(id);
  return ids;
}

std::vector<ControlId> registered_controls(WindowId window) {
  std::vector<ControlId> ids;
  for (const auto& [id, entry] : controls)
    if (entry.window == window && entry.widget) ids.push_back(id);
  return ids;
}

}  // namespace tk
