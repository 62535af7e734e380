#pragma once
// Ids of windows and controls, and what the toolkit keeps about each.
// UI thread only.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/on_ui.h"
#include "toolkit/toolkit.h"

namespace Gdiplus {
class Bitmap;
}

namespace tk {

class FrameWindow;

// One control: its child window and what the toolkit keeps beside it. The
// kinds use the fields that concern them.
struct ControlEntry {
  HWND hwnd = nullptr;
  ControlKind kind = ControlKind::label;
  WindowId window = 0;
  bool enabled = true;  // its own state; a disabled window dims it too
  Style style;
  std::function<void(int)> on_change;
  std::string link_target;
  std::string text;                            // labels and links: drawn by the toolkit
  Align align = Align::left;                   // labels
  Effect effect = Effect::none;                // labels
  bool hovered = false;                        // links and image toggles
  bool checked = false;                        // image toggles
  std::shared_ptr<Gdiplus::Bitmap> picture;    // image toggles
  ControlId group = 0;                         // radio buttons: their group box
  std::vector<std::vector<std::string>> rows;  // list views
  int columns = 0;                             // list views
  std::string address;                         // web views
};

WindowId register_window(FrameWindow* window);
ControlId register_control(WindowId window, ControlEntry entry);
FrameWindow* find_window(WindowId id);
ControlEntry* find_control_entry(ControlId id);
// The entry of a control of one of these kinds; null for any other.
ControlEntry* find_control_of(ControlId id, std::initializer_list<ControlKind> kinds);
// Forgets a window and all of its controls.
void forget_window(WindowId id);
std::vector<WindowId> registered_windows();
std::vector<ControlId> registered_controls(WindowId window);

}  // namespace tk
