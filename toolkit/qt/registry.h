#pragma once
// Ids of windows and controls, and what the toolkit keeps about each.
// UI thread only.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "toolkit/on_ui.h"
#include "toolkit/toolkit.h"

namespace tk {

class FrameWindow;

struct ControlEntry {
  QPointer<QWidget> widget;
  ControlKind kind = ControlKind::label;
  WindowId window = 0;
  std::function<void(int)> on_change;
  std::string link_target;
};

WindowId register_window(FrameWindow* window);
ControlId register_control(WindowId window, QWidget* widget, ControlKind kind);
FrameWindow* find_window(WindowId id);
ControlEntry* find_control_entry(ControlId id);
QWidget* find_widget(ControlId id);
// Forgets a window and all of its controls.
void forget_window(WindowId id);
std::vector<WindowId> registered_windows();
std::vector<ControlId> registered_controls(WindowId window);

// Looks a control's widget up as type W on the UI thread and runs `f` on it;
// a missing control or one of another type gives R{}.
template <typename W, typename F>
auto with_widget(ControlId id, F&& f) {
  return on_ui([&]() {
    using R = decltype(f(static_cast<W*>(nullptr)));
    W* widget = qobject_cast<W*>(find_widget(id));
    if constexpr (std::is_void_v<R>) {
      if (widget) f(widget);
    } else {
      return widget ? f(widget) : R{};
    }
  });
}

}  // namespace tk
