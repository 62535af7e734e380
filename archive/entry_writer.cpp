#include "archive/entry_writer.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "platform/file_io.h"

namespace brisklet {
namespace {

constexpr size_t most_queued_bytes = 16 << 20;  // over all workers
constexpr size_t batch_entries = 32;            // a sleeping worker is woken once per batch
constexpr size_t most_open_folders = 128;       // per thread
constexpr unsigned most_workers = 4;

// One thread's open folders below the destination, by path: an entry in a
// folder seen before costs no walk, and a folder is made only when opening it
// finds it missing.
class FolderHandles {
 public:
  explicit FolderHandles(FileHandle root) : root_(root) {}
  ~FolderHandles() { forget(); }
  FolderHandles(const FolderHandles&) = delete;
  FolderHandles& operator=(const FolderHandles&) = delete;

  // The folder of the first `count` parts, no_file when a step is not a plain folder.
  FileHandle open(const std::vector<std::string>& parts, size_t count) {
    if (count == 0) return root_;
    key_.clear();
    for (size_t i = 0; i < count; ++i) (key_ += parts[i]) += '/';
    if (auto it = open_.find(key_); it != open_.end()) return it->second;
    if (open_.size() + count > most_open_folders) forget();
    // Down from the deepest folder above it that is open already.
    size_t done = 0, length = 0;
    FileHandle fd = root_;
    for (size_t i = 0, at = 0; i + 1 < count; ++i) {
      at += parts[i].size() + 1;
      if (auto it = open_.find(key_.substr(0, at)); it != open_.end()) done = i + 1, length = at, fd = it->second;
    }
    const size_t first_opened = done, length_before = length;
    for (; done < count; ++done) {
      fd = open_folder_step(fd, parts[done]);
      if (fd == no_file) {
        close_walk(parts, first_opened, done, length_before);
        return no_file;
      }
      length += parts[done].size() + 1;
      open_.emplace(key_.substr(0, length), fd);
    }
    return fd;
  }

 private:
  // Closes what a failed walk opened, parts `first` to `last` - 1 of key_,
  // whose own key began after `length` characters: a walk that ran out of
  // descriptors must not keep them from the next entries.
  void close_walk(const std::vector<std::string>& parts, size_t first, size_t last, size_t length) {
    for (size_t i = first; i < last; ++i) {
      length += parts[i].size() + 1;
      auto it = open_.find(key_.substr(0, length));
      close_folder(it->second);
      open_.erase(it);
    }
  }
  void forget() {
    for (const auto& [path, fd] : open_) close_folder(fd);
    open_.clear();
  }
  FileHandle root_;
  std::unordered_map<std::string, FileHandle> open_;  // "a/b/" -> its handle
  std::string key_;
};

// False when the entry is not in place whole.
bool write_entry(FolderHandles& folders, const UnpackedEntry& entry, bool unnamed,
                 const std::function<bool(FileHandle)>& fill) {
  if (entry.folder) return folders.open(entry.parts, entry.parts.size()) != no_file;
  const FileHandle folder = folders.open(entry.parts, entry.parts.size() - 1);
  return folder != no_file && write_file_in(folder, entry.parts.back(), entry.stamp, unnamed, fill);
}

struct HeldFolder {
  FileHandle handle;
  ~HeldFolder() { close_folder(handle); }
};

// The stored names of the entries not written, from every thread.
class FailedEntries {
 public:
  void add(const std::string& name) {
    std::lock_guard held(lock_);
    names_.push_back(name);
  }
  std::vector<std::string> names() {
    std::lock_guard held(lock_);
    return names_;
  }

 private:
  std::mutex lock_;
  std::vector<std::string> names_;  // guarded by lock_
};

// One writing thread and what is queued for it.
struct Worker {
  std::mutex lock;
  std::condition_variable wake;      // work queued, or closing
  std::condition_variable drained;   // a batch was written
  std::vector<UnpackedEntry> queue;  // guarded by lock
  size_t queued_bytes = 0;           // guarded by lock
  bool busy = false;                 // guarded by lock
  bool closing = false;              // guarded by lock
  bool adder_waits = false;          // guarded by lock
  std::thread thread;

  void run(FileHandle root_fd, bool unnamed, FailedEntries& failed) {
    FolderHandles folders(root_fd);
    EntryInflater inflater;
    std::vector<UnpackedEntry> batch;
    std::unique_lock held(lock);
    for (;;) {
      wake.wait(held, [&] { return closing || !queue.empty(); });
      if (queue.empty()) return;
      batch.swap(queue);
      busy = true;
      held.unlock();
      size_t bytes = 0;
      for (const UnpackedEntry& entry : batch) {
        bytes += entry.held.stored.size();
        std::string_view data;
        const bool written = (entry.folder || inflater.unpack(entry.held, data)) &&
                             write_entry(folders, entry, unnamed,
                                         [&](FileHandle file) { return write_all(file, data.data(), data.size()); });
        if (!written) failed.add(entry.stored_name);
      }
      batch.clear();
      held.lock();
      busy = false;
      queued_bytes -= bytes;
      if (adder_waits) drained.notify_one();
    }
  }

  // Waits, with the lock held, until `done` holds, waking the thread first.
  template <class Done>
  void wait_until(std::unique_lock<std::mutex>& held, Done done) {
    if (done()) return;
    wake.notify_one();
    adder_waits = true;
    drained.wait(held, done);
    adder_waits = false;
  }
};

size_t name_hash(const std::vector<std::string>& parts) {
  size_t hash = 0;
  for (const std::string& part : parts) hash = hash * 31 + std::hash<std::string>{}(part);
  return hash;
}

}  // namespace

struct EntryWriter::State {
  State(FileHandle fd, FilePlacing placing)
      : root{fd}, unnamed(placing == FilePlacing::unnamed_when_possible && unnamed_files_work(fd)), own_folders(fd) {}
  HeldFolder root;  // first, so it closes last
  bool unnamed;
  FailedEntries failed;
  FolderHandles own_folders;  // for write_now, on the adding thread
  std::vector<std::unique_ptr<Worker>> workers;
};

EntryWriter::EntryWriter(FileHandle destination, FilePlacing placing)
    : state_(std::make_unique<State>(destination, placing)) {
  const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, most_workers);
  for (unsigned i = 0; i < count; ++i) {
    Worker& worker = *state_->workers.emplace_back(std::make_unique<Worker>());
    worker.thread = std::thread([&worker, s = state_.get()] { worker.run(s->root.handle, s->unnamed, s->failed); });
  }
}

EntryWriter::~EntryWriter() {
  for (auto& worker : state_->workers) {
    std::lock_guard held(worker->lock);
    worker->closing = true;
    worker->wake.notify_one();
  }
  for (auto& worker : state_->workers) worker->thread.join();
}

void EntryWriter::add(UnpackedEntry entry) {
  Worker& worker = *state_->workers[name_hash(entry.parts) % state_->workers.size()];
  const size_t room = most_queued_bytes / state_->workers.size();
  std::unique_lock held(worker.lock);
  worker.wait_until(held, [&] { return worker.queued_bytes < room; });
  worker.queued_bytes += entry.held.stored.size();
  worker.queue.push_back(std::move(entry));
  if (worker.queue.size() >= batch_entries || worker.queued_bytes >= room / 2) worker.wake.notify_one();
}

void EntryWriter::wait_for_queues() {
  for (auto& worker : state_->workers) {
    std::unique_lock held(worker->lock);
    worker->wait_until(held, [&] { return worker->queue.empty() && !worker->busy; });
  }
}

void EntryWriter::write_now(const UnpackedEntry& entry, const std::function<bool(FileHandle)>& fill) {
  wait_for_queues();  // an earlier entry of the same name goes first
  if (!write_entry(state_->own_folders, entry, state_->unnamed, fill)) state_->failed.add(entry.stored_name);
}

std::vector<std::string> EntryWriter::not_written() {
  wait_for_queues();
  return state_->failed.names();
}

}  // namespace brisklet
