// The window tests' timers on Win32: thread timers, which the toolkit's event
// loops dispatch to their procedure with the timer's id.
#include "tests/ui_timer.h"

#include <windows.h>

#include <map>

namespace brisklet::test {
namespace {

// What each running timer calls, by its id.
std::map<UINT_PTR, std::function<void()>>& ticks() {
  static std::map<UINT_PTR, std::function<void()>> by_id;
  return by_id;
}

void CALLBACK on_timer(HWND, UINT, UINT_PTR id, DWORD) {
  auto found = ticks().find(id);
  if (found == ticks().end()) return;
  const std::function<void()> tick = found->second;  // the tick may stop its own timer
  tick();
}

UINT_PTR start(int milliseconds, std::function<void()> tick) {
  const UINT_PTR id = SetTimer(nullptr, 0, UINT(milliseconds), on_timer);
  ticks()[id] = std::move(tick);
  return id;
}

void stop(UINT_PTR id) {
  KillTimer(nullptr, id);
  ticks().erase(id);
}

}  // namespace

struct UiTimer::Running {
  UINT_PTR id;
};

UiTimer::UiTimer(int milliseconds, std::function<void()> tick)
    : running_(std::make_unique<Running>(Running{start(milliseconds, std::move(tick))})) {}

UiTimer::~UiTimer() { stop(running_->id); }

void run_later(int milliseconds, std::function<void()> fn) {
  auto id = std::make_shared<UINT_PTR>();
  *id = start(milliseconds, [id, fn = std::move(fn)] {
    stop(*id);
    fn();
  });
}

}  // namespace brisklet::test
