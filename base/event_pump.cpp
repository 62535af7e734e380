#include "base/event_pump.h"

namespace brisklet {
namespace {
// Set once at start, before other threads run; read-only afterwards.
std::function<void()> installed;
}  // namespace

void set_event_pump(std::function<void()> pump) { installed = std::move(pump); }

void pump_events() {
  if (installed) installed();
}

}  // namespace brisklet
