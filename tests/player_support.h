#pragma once
// For window tests that play a player on a thread of their own while the
// window runs its loop on the UI thread.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

namespace brisklet::test {

// Holds a development server's answer back until opened.
class Gate {
 public:
  void wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return open_; });
  }
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// Waits on the player's thread until `done` holds; gives up after a minute
// rather than hang (sanitizer builds are slow).
inline bool eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 12000; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(5)))
    if (done()) return true;
  return false;
}

// The threads of this process now.
inline int thread_count() {
  namespace fs = std::filesystem;
  return int(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

}  // namespace brisklet::test
