#include "toolkit/qt/posted_writes.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <list>
#include <map>
#include <mutex>

namespace tk {
namespace {

struct Write {
  ControlId control;
  Property property;
  std::function<void()> apply;
};

std::mutex lock;
std::list<Write> queue;                                                       // guarded by lock
std::map<std::pair<ControlId, Property>, std::list<Write>::iterator> queued;  // guarded by lock
bool flush_planned = false;                                                   // guarded by lock

// UI thread only.
QElapsedTimer since_flush;
bool applying = false;

// UI thread: the next flush, one frame after the last one.
void plan_flush() {
  const qint64 wait = since_flush.isValid() ? screen_frame_ms() - since_flush.elapsed() : 0;
  QTimer::singleShot(int(std::max<qint64>(wait, 0)), Qt::PreciseTimer, qApp, apply_posted_writes);
}

}  // namespace

int screen_frame_ms() {
  QScreen* screen = QGuiApplication::primaryScreen();
  const double rate = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
  return int(1000.0 / rate);
}

void post_write(ControlId control, Property property, std::function<void()> apply) {
  bool plan = false;
  {
    std::lock_guard guard(lock);
    if (property != Property::ordered) {
      auto found = queued.find({control, property});
      if (found != queued.end()) queue.erase(found->second);
    }
    queue.push_back({control, property, std::move(apply)});
    if (property != Property::ordered) queued[{control, property}] = std::prev(queue.end());
    plan = !flush_planned;
    flush_planned = true;
  }
  if (plan) post(plan_flush);
}

void apply_posted_writes() {
  if (applying) return;  // a write that calls back into the toolkit must not overtake the ones after it
  std::list<Write> due;
  {
    std::lock_guard guard(lock);
    due.swap(queue);
    queued.clear();
    flush_planned = false;
  }
  since_flush.start();
  applying = true;
  for (Write& write : due) write.apply();
  applying = false;
}

}  // namespace tk
