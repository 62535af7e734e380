#include "open_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace brisklet::test {

OpenWatch::OpenWatch(const std::filesystem::path& file) : handle_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  ::inotify_add_watch(handle_, file.c_str(), IN_OPEN);
}

OpenWatch::~OpenWatch() { ::close(handle_); }

// The kernel queues the event as the file opens: nothing to wait for.
bool OpenWatch::opened() const {
  char events[4096];
  return ::read(handle_, events, sizeof events) > 0;
}

bool OpenWatch::works() { return true; }

}  // namespace brisklet::test
