#pragma once
// Long waits in the core (network reads, waiting for a busy window) call
// pump_events() now and then, so that windows stay painted and responsive
// while the UI thread waits. The window layer installs the pump at start; off
// the UI thread, and before installation, pumping does nothing.
#include <functional>

namespace brisklet {

void set_event_pump(std::function<void()> pump);
void pump_events();

}  // namespace brisklet
