/*
 * Runs a callback while holding an exclusive lock on a lock file, created if absent; the result is
 * true only when the lock was obtained and the callback returned true.
 */
#include "platform/file_lock.h"

#include <windows.h>

namespace brisklet {

bool with_exclusive_lock(const std::filesystem::path& lock_file, const std::function<bool()>& work) {
  const HANDLE lock = CreateFileW(lock_file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (lock == INVALID_HANDLE_VALUE) return false;
  OVERLAPPED whole{};
  // Without LOCKFILE_FAIL_IMMEDIATELY this waits, with no time limit, until another holder lets
  // go.
  const bool locked = LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole);
  const bool ok = locked && work();
  if (locked) UnlockFileEx(lock, 0, MAXDWORD, MAXDWORD, &whole);
  CloseHandle(lock);
  return ok;
}

}  // namespace brisklet
