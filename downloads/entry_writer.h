#pragma once
// Writes unpacked archive entries below a folder on a thread of its own, in
// the order given, so that inflating one entry and writing the one before
// share the two cores: an archive of many small files costs about the larger
// of the two, not their sum. Every step is opened from the destination
// without following a link, and each file is written beside its place and
// renamed over it, so a failed entry leaves nothing half-written.
#include <sys/types.h>
#include <time.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brisklet {

struct UnpackedEntry {
  std::vector<std::string> parts;  // the cleaned path below the destination
  bool folder = false;
  std::string data;        // a file's bytes, when they are at hand
  timespec times[2] = {};  // access, modification
  mode_t mode = 0644;
};

class EntryWriter {
 public:
  explicit EntryWriter(int destination_fd);  // takes over the descriptor
  ~EntryWriter();                            // writes what is queued, then stops
  EntryWriter(const EntryWriter&) = delete;
  EntryWriter& operator=(const EntryWriter&) = delete;

  // Queues the entry; waits while much is queued already.
  void add(UnpackedEntry entry);
  // For a file too large to hold: once the queue is written, writes it on the
  // calling thread with `fill` writing its bytes to the descriptor given.
  void write_now(const UnpackedEntry& entry, const std::function<bool(int fd)>& fill);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace brisklet
