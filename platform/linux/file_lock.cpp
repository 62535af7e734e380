#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace brisklet {

bool with_exclusive_lock(const std::filesystem::path& lock_file, const std::function<bool()>& work) {
  const int lock = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock < 0) return false;
  const bool ok = ::flock(lock, LOCK_EX) == 0 && work();
  ::close(lock);  // releases the lock
  return ok;
}

}  // namespace brisklet
