#include "archive/lzma_unpackers.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>

namespace brisklet {
namespace {

// A runtime's largest file takes about half of all the unpacking, and it
// cannot be split: one thread unpacks it while the other takes the rest, so a
// third would only add a decoder's memory.
constexpr int unpacking_threads = 2;

}  // namespace

struct LzmaUnpackers::Queue {
  std::mutex lock;
  std::condition_variable wake;   // a file handed over, or closing
  std::vector<LzmaFile> waiting;  // guarded by lock
  std::vector<Path> landed;       // guarded by lock
  bool closing = false;           // guarded by lock: no file is taken any more

  void run() {
    std::unique_lock held(lock);
    for (;;) {
      wake.wait(held, [&] { return closing || !waiting.empty(); });
      if (waiting.empty()) return;
      const LzmaFile file = take_largest();
      held.unlock();
      const bool good = unpack_lzma_file(file.from, file.to, file.expected, file.mode);
      std::error_code ec;
      std::filesystem::remove(file.from, ec);
      held.lock();
      if (good) landed.push_back(file.to);
    }
  }

  // The largest first: it takes longest, so the smaller ones fit in beside it.
  LzmaFile take_largest() {
    const auto largest = std::max_element(waiting.begin(), waiting.end(), [](const LzmaFile& a, const LzmaFile& b) {
      return a.expected.size < b.expected.size;
    });
    LzmaFile file = std::move(*largest);
    waiting.erase(largest);
    return file;
  }

  void take(LzmaFile file) {
    {
      std::lock_guard held(lock);
      if (!closing) {
        waiting.push_back(std::move(file));
        wake.notify_one();
        return;
      }
    }
    std::error_code ec;
    std::filesystem::remove(file.from, ec);
  }
};

LzmaUnpackers::LzmaUnpackers() : queue_(std::make_shared<Queue>()) {
  for (int i = 0; i < unpacking_threads; ++i) threads_.emplace_back([q = queue_.get()] { q->run(); });
}

LzmaUnpackers::~LzmaUnpackers() { finish(); }

HandLzmaFile LzmaUnpackers::hand() const {
  return [q = queue_](LzmaFile file) { q->take(std::move(file)); };
}

std::vector<Path> LzmaUnpackers::finish() {
  {
    std::lock_guard held(queue_->lock);
    queue_->closing = true;
    queue_->wake.notify_all();
  }
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  std::lock_guard held(queue_->lock);
  return queue_->landed;
}

}  // namespace brisklet
