#pragma once
// Timers of the toolkit's UI thread for window tests: a player who looks at
// the windows again and again while the code under test waits for them.
// UI thread only.
#include <functional>
#include <memory>

namespace brisklet::test {

// Calls `tick` on the UI thread every `milliseconds` while it lives.
class UiTimer {
 public:
  UiTimer(int milliseconds, std::function<void()> tick);
  ~UiTimer();
  UiTimer(const UiTimer&) = delete;
  UiTimer& operator=(const UiTimer&) = delete;

 private:
  struct Running;
  std::unique_ptr<Running> running_;
};

// Calls `fn` once on the UI thread after `milliseconds`.
void run_later(int milliseconds, std::function<void()> fn);

}  // namespace brisklet::test
