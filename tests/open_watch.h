#pragma once
// Notes whether a file is opened while the watch lives, which shows whether a
// check read its bytes. The system tells of opens on Linux (inotify); where
// it cannot, `works()` is false and the tests that need it say so and skip.
#include <filesystem>
#include <memory>

namespace brisklet::test {

class OpenWatch {
 public:
  explicit OpenWatch(const std::filesystem::path& file);
  ~OpenWatch();
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;
  // Whether the file was opened since the watch began.
  bool opened() const;
  static bool works();

 private:
  int handle_;
};

}  // namespace brisklet::test
