// bench_download_window URL TARGET: one file through the real Download window
// on the display DISPLAY names, on the UI thread as the launcher does it.
// Prints five figures: wall and CPU seconds (user + system) from the window's
// opening to the moment the whole file is in place at TARGET; the same to the
// return of the window's run, after its closing animation; and the longest
// wait in milliseconds of the windows for their turn between the first turn
// and the file's arrival.
#include "downloads/download_window.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "base/dir_layout.h"
#include "base/event_pump.h"
#include "cpu_time.h"
#include "shell/startup_window.h"
#include "toolkit/toolkit.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Moment {
  Clock::time_point wall;
  double cpu = 0;
};

Moment now() { return {Clock::now(), cpu_seconds()}; }

// The moment a file of `name` is renamed into `folder`, as the transfer places
// a complete file; waits on the folder without using the processor.
class ArrivalWatch {
 public:
  ArrivalWatch(const std::filesystem::path& folder, std::string name) : name_(std::move(name)) {
    fd_ = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO);
    thread_ = std::thread([this] { watch(); });
  }
  ~ArrivalWatch() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  bool arrived() const { return arrived_; }
  Moment arrival() const { return arrival_; }

 private:
  void watch() {
    alignas(inotify_event) char buffer[4096];
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && name_ == event->name) {
          arrival_ = now();
          arrived_ = true;
          return;
        }
        at += ssize_t(sizeof(inotify_event) + event->len);
      }
    }
  }

  std::string name_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<bool> arrived_{false};
  Moment arrival_;
  std::thread thread_;
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::filesystem::path target = std::filesystem::absolute(argv[2]);
  // The window empties the run directory's temporary download file: keep it beside the target.
  brisklet::set_run_directory(target.parent_path());
  brisklet::start_toolkit(argc, argv);
  std::vector<Clock::time_point> turns;  // each time the windows got their turn
  turns.reserve(1 << 20);
  brisklet::set_event_pump([&turns] {
    if (turns.size() < turns.capacity()) turns.push_back(Clock::now());
    tk::process_pending_events();
  });
  ArrivalWatch watch(target.parent_path(), target.filename().string());
  const Moment start = now();
  auto result = brisklet::RunDownloadWindow({"bench", argv[1], target});
  const Moment end = now();
  if (!result.ok || !watch.arrived()) return 1;
  const Moment arrival = watch.arrival();
  Clock::duration longest{};
  Clock::time_point previous = turns.empty() ? start.wall : turns.front();
  for (Clock::time_point turn : turns) {
    if (turn > arrival.wall) break;
    longest = std::max(longest, turn - previous);
    previous = turn;
  }
  std::printf("%.3f %.3f %.3f %.3f %.1f\n", seconds(arrival.wall - start.wall), arrival.cpu - start.cpu,
              seconds(end.wall - start.wall), end.cpu - start.cpu, seconds(longest) * 1000);
  return 0;
}
