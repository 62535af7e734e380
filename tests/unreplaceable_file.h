#pragma once
// Holds a file so that no process may rename it or put another file under
// its name, while it can still be read and started: on Linux an immutable
// file (which needs the right to make one, and a file system that has them),
// on Windows a file held open without leave to delete or rename it.
#include <cstdint>
#include <filesystem>

namespace brisklet::test {

class UnreplaceableFile {
 public:
  explicit UnreplaceableFile(const std::filesystem::path& file);
  ~UnreplaceableFile();
  UnreplaceableFile(const UnreplaceableFile&) = delete;
  UnreplaceableFile& operator=(const UnreplaceableFile&) = delete;
  // False when the system would not hold it so.
  bool held() const { return held_; }

 private:
  std::intptr_t handle_;
  bool held_ = false;
};

}  // namespace brisklet::test
