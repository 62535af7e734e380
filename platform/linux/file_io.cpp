#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/link_target.h"

namespace brisklet {
namespace {

ReadProblem problem_of(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return ReadProblem::missing;
    case EACCES:
    case EPERM:
      return ReadProblem::refused;
    default:
      return ReadProblem::failed;
  }
}

}  // namespace

// The file's bytes; a file of more than `limit` bytes (0: no limit) is refused
// as too large, by its size before anything is read, or once the reading passes
// the limit for a file that grows or tells no size.
std::optional<std::string> read_file_up_to(const std::filesystem::path& file, int64_t limit, ReadProblem* problem) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (problem) *problem = problem_of(errno);
    return std::nullopt;
  }
  const auto fail = [&](ReadProblem reason) -> std::optional<std::string> {
    if (problem) *problem = reason;
    ::close(fd);
    return std::nullopt;
  };
  struct stat st {};
  if (limit > 0 && ::fstat(fd, &st) == 0 && st.st_size > limit) return fail(ReadProblem::too_large);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) return fail(problem_of(errno));
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    if (limit > 0 && int64_t(bytes.size()) > limit) return fail(ReadProblem::too_large);
  }
  ::close(fd);
  return bytes;
}

TemporaryFile create_temporary_sibling(const std::filesystem::path& file, unsigned permissions) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    TemporaryFile temp{no_file, temporary_sibling(file)};
    temp.file = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions);
    if (temp.file != no_file || errno != EEXIST) return temp;
  }
  return {};
}

bool close_written(FileHandle file) { return ::close(int(file)) == 0; }

bool move_into_place(const std::filesystem::path& from, const std::filesystem::path& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

void flush_file_system(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::syncfs(fd);
  ::close(fd);
}

bool write_all(FileHandle file, const char* data, size_t size) {
  for (size_t done = 0; done < size;) {
    ssize_t n = ::write(int(file), data + done, size - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool replace_file(const std::filesystem::path& file, const std::string& bytes) {
  const std::filesystem::path target = final_target(file);
  if (target.empty()) return false;
  TemporaryFile temp = create_temporary_sibling(target);
  if (temp.file == no_file) return false;
  const int fd = int(temp.file);
  bool ok = write_all(fd, bytes.data(), bytes.size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(temp.path.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.path.c_str());
  return ok;
}

}  // namespace brisklet
