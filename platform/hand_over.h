#pragma once
// Handing the running launcher over to a new build of itself: the new build
// takes the place of the running executable (one rename in its folder) and
// replaces the running process (exec), so the player sees the new build
// start where the old one ran. The new build is opened once; from then on it
// is reached only through that descriptor, and the copy put in place is
// started through its own, so what is checked is what starts, whatever is
// done to either name meanwhile.
#include <string>

#include "base/dir_layout.h"

namespace brisklet {

// A descriptor closed when it goes out of scope; not open when below 0.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor();
  int get() const { return fd_; }

 private:
  int fd_;
};

// Opens the new build for reading and removes its name, so that nothing put
// under that name later is ever started. Not open when it cannot be read.
Descriptor open_new_build(const Path& file);

// True when the open file is an ELF executable (or position-independent one)
// for this machine's architecture, word size and byte order.
bool is_executable_for_this_machine(int fd);

// When the opened build is an executable for this machine, puts a copy of it
// in place of the running executable and execs that copy with the arguments
// this process was started with, `working_dir` as its current folder.
// Returns only when that failed, with the reason; the old executable is then
// as it was and this process goes on.
std::string hand_over(const Descriptor& new_build, const Path& working_dir);

}  // namespace brisklet
