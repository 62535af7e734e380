// The window tests' timers on Qt.
#include "tests/ui_timer.h"

#include <QTimer>

namespace brisklet::test {

struct UiTimer::Running {
  QTimer timer;
};

UiTimer::UiTimer(int milliseconds, std::function<void()> tick) : running_(std::make_unique<Running>()) {
  // Connected without a receiver object, so the connection lasts as long as the timer.
  QObject::connect(&running_->timer, &QTimer::timeout, std::move(tick));
  running_->timer.start(milliseconds);
}

// Defined here because unique_ptr needs the complete Running to delete it; that also stops the
// timer.
UiTimer::~UiTimer() = default;

void run_later(int milliseconds, std::function<void()> fn) { QTimer::singleShot(milliseconds, std::move(fn)); }

}  // namespace brisklet::test
