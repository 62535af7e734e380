#include "platform/confined_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/file_io.h"

namespace brisklet {
namespace {

constexpr int folder_flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A new file in the folder that nobody sees yet: without a name when
// `unnamed` and the folder allows it, else under the temporary name set in `temp`.
int open_unseen(int folder, bool unnamed, std::string& temp) {
  if (unnamed) {
    int fd = ::openat(folder, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
  }
  temp = temporary_sibling(Path("entry")).filename().string();
  return ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// Gives the finished file its name, replacing whatever had it.
bool place(int folder, int fd, std::string& temp, const std::string& name) {
  if (temp.empty()) {
    if (::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != EEXIST) return false;
    // Linked beside the name first, then renamed over it.
    std::string beside = temporary_sibling(Path(name)).filename().string();
    if (::linkat(fd, "", folder, beside.c_str(), AT_EMPTY_PATH) != 0) return false;
    temp = beside;
  }
  return ::renameat(folder, temp.c_str(), folder, name.c_str()) == 0;
}

// The process's umask, read once. Asking umask() means setting it, which
// races with every thread creating files; the kernel reports it in the
// status file instead. Unreadable: the usual 022.
mode_t creation_mask() {
  static const mode_t mask = [] {
    const std::optional<std::string> status = read_file("/proc/self/status");
    const std::string_view key = "\nUmask:\t";
    const size_t at = status ? status->find(key) : std::string::npos;
    if (at == std::string::npos) return mode_t(022);
    return mode_t(std::strtoul(status->c_str() + at + key.size(), nullptr, 8) & 0777);
  }();
  return mask;
}

}  // namespace

FileHandle open_confined_root(const Path& folder) { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

FileHandle open_folder_step(FileHandle parent, const std::string& name) {
  int fd = ::openat(int(parent), name.c_str(), folder_flags);
  if (fd >= 0 || errno != ENOENT) return fd;
  ::mkdirat(int(parent), name.c_str(), 0755);  // another thread may make it first
  return ::openat(int(parent), name.c_str(), folder_flags);
}

void close_folder(FileHandle folder) {
  if (folder != no_file) ::close(int(folder));
}

bool unnamed_files_work(FileHandle folder_handle) {
  const int folder = int(folder_handle);
  int fd = ::openat(folder, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string probe = temporary_sibling(Path("probe")).filename().string();
  const bool linked = ::linkat(fd, "", folder, probe.c_str(), AT_EMPTY_PATH) == 0;
  if (linked) ::unlinkat(folder, probe.c_str(), 0);
  ::close(fd);
  return linked;
}

bool write_file_in(FileHandle folder_handle, const std::string& name, const FileStamp& stamp, bool unnamed,
                   const std::function<bool(FileHandle file)>& fill) {
  const int folder = int(folder_handle);
  std::string temp;
  const int fd = open_unseen(folder, unnamed, temp);
  if (fd < 0) return false;
  bool ok = fill(fd);
  const timespec times[2] = {{time_t(stamp.access_seconds), 0}, {time_t(stamp.modify_seconds), 0}};
  ::futimens(fd, times);
  ::fchmod(fd, mode_t(stamp.mode) & ~creation_mask() & ~mode_t(S_IWOTH));
  // A named file is closed before it takes its place, so that a failing close
  // keeps it out; an unnamed one needs its descriptor to be placed.
  const bool named = !temp.empty();
  if (named) ok = ::close(fd) == 0 && ok;
  ok = ok && place(folder, fd, temp, name);
  if (!named) ::close(fd);
  if (!ok && !temp.empty()) ::unlinkat(folder, temp.c_str(), 0);
  return ok;
}

}  // namespace brisklet
