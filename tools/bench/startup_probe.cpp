#include "startup_probe.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "peak_memory.h"

namespace {

long long now_ns() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

class FirstPaint : public QObject {
 public:
  explicit FirstPaint(std::function<void()> finish) : finish_(std::move(finish)) {}
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!seen_ && event->type() == QEvent::Paint && widget && widget->isWindow()) {
      seen_ = true;
      const char* t0 = std::getenv("BENCH_T0_NS");
      double ms = t0 ? (now_ns() - std::atoll(t0)) / 1e6 : -1;
      QTimer::singleShot(1000, [this, ms] {
        std::printf("shown_ms=%.1f peak_kb=%ld\n", ms, peak_rss_kb());
        std::fflush(stdout);
        finish_();
      });
    }
    return false;
  }

 private:
  std::function<void()> finish_;
  bool seen_ = false;
};

}  // namespace

void watch_first_paint(std::function<void()> finish) { qApp->installEventFilter(new FirstPaint(std::move(finish))); }
