#include "toolkit/posted_writes.h"

#include <algorithm>
#include <chrono>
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
long long last_flush_ms = -1;
bool applying = false;

}  // namespace

long long steady_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int ms_until_frame(long long since_ms) {
  if (since_ms < 0) return 0;
  return int(std::max<long long>(screen_frame_ms() - (steady_ms() - since_ms), 0));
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
  // The next flush comes one frame after the last one.
  if (plan) post([] { flush_posted_writes_in(ms_until_frame(last_flush_ms)); });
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
  last_flush_ms = steady_ms();
  applying = true;
  for (Write& write : due) write.apply();
  applying = false;
}

}  // namespace tk
