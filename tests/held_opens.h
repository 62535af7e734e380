#pragma once
// Lets a test act at the moment another process opens a file in a folder:
// each open waits until the test has seen the file's bytes and, where it
// gives others, until they are in the file. What would otherwise be a race
// between a check and a later reopen becomes certain. Linux holds opens for
// a watcher with the right to watch them (CAP_SYS_ADMIN); Windows holds them
// for no program, and `holding()` is false there.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace brisklet::test {

class HeldOpens {
 public:
  // Given the opened file's bytes: the bytes it is to hold instead, or none.
  using Change = std::function<std::optional<std::string>(const std::string& bytes)>;

  HeldOpens(const std::filesystem::path& folder, Change change);
  ~HeldOpens();
  HeldOpens(const HeldOpens&) = delete;
  HeldOpens& operator=(const HeldOpens&) = delete;
  bool holding() const { return watcher_ != nullptr; }

 private:
  struct Watcher;
  std::unique_ptr<Watcher> watcher_;
};

}  // namespace brisklet::test
