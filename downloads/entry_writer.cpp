#include "downloads/entry_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "base/dir_layout.h"
#include "base/file_io.h"

namespace brisklet {
namespace {

constexpr size_t most_queued_bytes = 16 << 20;

// The open folders of the path last written to, from the destination down:
// entries in the same folder cost no walk, and a folder is made only when
// opening it finds it missing.
class FolderWalk {
 public:
  explicit FolderWalk(int root_fd) : fds_{root_fd} {}
  ~FolderWalk() {
    for (int fd : fds_) ::close(fd);
  }
  FolderWalk(const FolderWalk&) = delete;
  FolderWalk& operator=(const FolderWalk&) = delete;

  // The folder of the first `count` parts, -1 when a step is not a plain folder.
  int open(const std::vector<std::string>& parts, size_t count) {
    size_t same = 0;
    while (same < names_.size() && same < count && names_[same] == parts[same]) ++same;
    while (names_.size() > same) {
      ::close(fds_.back());
      fds_.pop_back();
      names_.pop_back();
    }
    while (names_.size() < count) {
      const char* name = parts[names_.size()].c_str();
      int fd = ::openat(fds_.back(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0 && errno == ENOENT && ::mkdirat(fds_.back(), name, 0755) == 0)
        fd = ::openat(fds_.back(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) return -1;
      fds_.push_back(fd);
      names_.push_back(name);
    }
    return fds_.back();
  }

 private:
  std::vector<int> fds_;  // fds_[0]: the destination
  std::vector<std::string> names_;
};

void write_entry(FolderWalk& walk, const UnpackedEntry& entry, const std::function<bool(int)>& fill) {
  if (entry.folder) {
    walk.open(entry.parts, entry.parts.size());
    return;
  }
  int dir_fd = walk.open(entry.parts, entry.parts.size() - 1);
  if (dir_fd < 0) return;
  const std::string& file = entry.parts.back();
  const std::string temp = temporary_sibling(Path(file)).filename().string();
  int fd = ::openat(dir_fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  bool ok = fill(fd);
  ::futimens(fd, entry.times);
  ::fchmod(fd, entry.mode);
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::renameat(dir_fd, temp.c_str(), dir_fd, file.c_str()) != 0) ::unlinkat(dir_fd, temp.c_str(), 0);
}

}  // namespace

struct EntryWriter::State {
  explicit State(int fd) : walk(fd) {}
  FolderWalk walk;  // used by one thread at a time: the writer, or write_now while the writer is idle
  std::mutex lock;
  std::condition_variable changed;
  std::deque<UnpackedEntry> queue;  // guarded by lock
  size_t queued_bytes = 0;          // guarded by lock
  bool busy = false;                // guarded by lock
  bool closing = false;             // guarded by lock
  std::thread thread;

  void run() {
    std::unique_lock held(lock);
    for (;;) {
      changed.wait(held, [&] { return closing || !queue.empty(); });
      if (queue.empty()) return;
      UnpackedEntry entry = std::move(queue.front());
      queue.pop_front();
      busy = true;
      held.unlock();
      write_entry(walk, entry, [&](int fd) { return write_all(fd, entry.data.data(), entry.data.size()); });
      held.lock();
      busy = false;
      queued_bytes -= entry.data.size();
      changed.notify_all();
    }
  }
};

EntryWriter::EntryWriter(int destination_fd) : state_(std::make_unique<State>(destination_fd)) {
  state_->thread = std::thread([s = state_.get()] { s->run(); });
}

EntryWriter::~EntryWriter() {
  {
    std::lock_guard held(state_->lock);
    state_->closing = true;
  }
  state_->changed.notify_all();
  state_->thread.join();
}

void EntryWriter::add(UnpackedEntry entry) {
  std::unique_lock held(state_->lock);
  state_->changed.wait(held, [&] { return state_->queue.empty() || state_->queued_bytes < most_queued_bytes; });
  state_->queued_bytes += entry.data.size();
  state_->queue.push_back(std::move(entry));
  state_->changed.notify_all();
}

void EntryWriter::write_now(const UnpackedEntry& entry, const std::function<bool(int)>& fill) {
  std::unique_lock held(state_->lock);
  state_->changed.wait(held, [&] { return state_->queue.empty() && !state_->busy; });
  write_entry(state_->walk, entry, fill);  // the writer waits for work meanwhile, under the lock
}

}  // namespace brisklet
