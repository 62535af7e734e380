#pragma once
// Few files left to open, for the tests of code that must give its open files
// back when the system refuses more. Linux limits a process's descriptors;
// Windows sets no such limit, so `works()` is false there and those tests skip.
#include <cstddef>
#include <memory>

namespace brisklet::test {

// Lowers the limit of open files to at most `most` while it lives.
class OpenFileLimit {
 public:
  explicit OpenFileLimit(size_t most);
  ~OpenFileLimit();
  OpenFileLimit(const OpenFileLimit&) = delete;
  OpenFileLimit& operator=(const OpenFileLimit&) = delete;
  static bool works();

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

// Takes every file the process may still open but `spare` while it lives.
class SpareDescriptors {
 public:
  explicit SpareDescriptors(size_t spare);
  ~SpareDescriptors();
  SpareDescriptors(const SpareDescriptors&) = delete;
  SpareDescriptors& operator=(const SpareDescriptors&) = delete;

 private:
  struct Taken;
  std::unique_ptr<Taken> taken_;
};

}  // namespace brisklet::test
