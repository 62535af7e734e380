#include "startup_probe.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "peak_memory.h"

namespace {

long long now_ns() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

class FirstFrame : public QObject {
 public:
  explicit FirstFrame(std::function<void()> finish) : finish_(std::move(finish)) {}
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!window_ && event->type() == QEvent::Paint && widget) {
      window_ = widget->window();
      // Every widget of the window paints, and the frame is flushed, within
      // the event being handled now: the timer runs after it.
      QTimer::singleShot(0, this, [this] { frame_done(); });
    }
    return false;
  }

 private:
  void frame_done() {
    const QImage centre =
        window_->screen()->grabWindow(window_->winId(), window_->width() / 2, window_->height() / 2, 1, 1).toImage();
    const char* t0 = std::getenv("BENCH_T0_NS");
    const double ms = t0 ? double(now_ns() - std::atoll(t0)) / 1e6 : -1;
    const bool painted = !centre.isNull() && centre.pixelColor(0, 0) != QColor(Qt::black);
    QTimer::singleShot(1000, [this, ms, painted] {
      std::printf("frame_ms=%.1f peak_kb=%ld private_kb=%ld painted=%d\n", ms, peak_rss_kb(), private_kb(),
                  painted ? 1 : 0);
      std::fflush(stdout);
      finish_();
    });
  }

  std::function<void()> finish_;
  QPointer<QWidget> window_;
};

}  // namespace

void watch_first_frame(std::function<void()> finish) { qApp->installEventFilter(new FirstFrame(std::move(finish))); }
