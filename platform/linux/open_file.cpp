#include "platform/open_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace brisklet {
namespace {

std::optional<FileIdentity> identity_from(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  return FileIdentity{int64_t(st.st_size), int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                      uint64_t(st.st_ino), int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

}  // namespace

OpenFile::~OpenFile() {
  if (handle_ != no_file) ::close(int(handle_));
}

OpenFile open_for_reading(const Path& file) {
  return OpenFile(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
}

int64_t read_some(const OpenFile& file, char* buffer, size_t size) {
  ssize_t n;
  do n = ::read(int(file.handle()), buffer, size);
  while (n < 0 && errno == EINTR);
  return n;
}

int64_t read_at(const OpenFile& file, uint64_t offset, char* buffer, size_t size) {
  ssize_t n;
  do n = ::pread(int(file.handle()), buffer, size, off_t(offset));
  while (n < 0 && errno == EINTR);
  return n;
}

std::optional<FileIdentity> identity_of(const Path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  return identity_from(st);
}

std::optional<FileIdentity> identity_of(const OpenFile& file) {
  struct stat st {};
  if (!file.is_open() || ::fstat(int(file.handle()), &st) != 0) return std::nullopt;
  return identity_from(st);
}

}  // namespace brisklet
