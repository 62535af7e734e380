#pragma once
// A file opened for reading, and what it looks like on disk. Reading through
// one opening keeps a check and the bytes it checked together, whatever
// happens to the name meanwhile.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/file_handle.h"
#include "platform/run_directory.h"

namespace brisklet {

// Closed when it goes out of scope.
class OpenFile {
 public:
  explicit OpenFile(FileHandle handle = no_file) : handle_(handle) {}
  OpenFile(OpenFile&& other) noexcept : handle_(other.handle_) { other.handle_ = no_file; }
  OpenFile& operator=(OpenFile&& other) noexcept {  // the old handle closes with `other`
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~OpenFile();
  bool is_open() const { return handle_ != no_file; }
  // The system's handle, for the platform's own code only.
  FileHandle handle() const { return handle_; }

 private:
  FileHandle handle_;
};

// Opens the file for reading without waiting on it (a pipe or device placed
// at its name does not block); not open when it cannot be.
OpenFile open_for_reading(const Path& file);

// Reads up to `size` bytes at the current position, moving it on: the count,
// 0 at the end, -1 on an error.
int64_t read_some(const OpenFile& file, char* buffer, size_t size);

// Reads up to `size` bytes at `offset`: the count, 0 past the end, -1 on an
// error. Each read takes its offset with it, so threads may read one opening
// at different offsets at once. What the current position is afterwards
// differs by system (Windows moves it past the bytes read, Linux does not):
// read an opening either in order with read_some or at offsets with read_at.
int64_t read_at(const OpenFile& file, uint64_t offset, char* buffer, size_t size);

// What identifies one version of a plain file: it holds the same bytes as
// long as all four stay. The modification time can be put back after a
// rewrite; the change time cannot.
struct FileIdentity {
  int64_t size = 0;
  int64_t modified_ns = 0;  // modification time, nanoseconds since the epoch
  uint64_t file_id = 0;     // the file system's number for the file
  int64_t changed_ns = 0;   // the last change of bytes or status, nanoseconds since the epoch
  bool operator==(const FileIdentity&) const = default;
};

// The plain file at `file` (links followed), or the open one; nothing when
// it is missing or not a plain file.
std::optional<FileIdentity> identity_of(const Path& file);
std::optional<FileIdentity> identity_of(const OpenFile& file);

}  // namespace brisklet
