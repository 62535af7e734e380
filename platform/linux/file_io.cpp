#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>


namespace brisklet {
namespace {

constexpr std::string_view temp_prefix = ".brisklet-";
constexpr std::string_view temp_suffix = ".part";
constexpr std::string_view temp_letters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t temp_random_letters = 10;

bool is_temporary_name(std::string_view name) {
  if (name.size() != temp_prefix.size() + temp_random_letters + temp_suffix.size()) return false;
  if (!name.starts_with(temp_prefix) || !name.ends_with(temp_suffix)) return false;
  return name.substr(temp_prefix.size(), temp_random_letters).find_first_not_of(temp_letters) == std::string::npos;
}

std::string random_letters(size_t count) {
  unsigned char bytes[32];
  if (::getrandom(bytes, count, 0) != ssize_t(count)) {
    std::random_device device;
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(device());
  }
  std::string letters;
  for (size_t i = 0; i < count; ++i) letters += temp_letters[bytes[i] % temp_letters.size()];
  return letters;
}

// Where a write to `file` lands: the file itself, or the end of its chain of
// symbolic links. Empty for a chain that loops.
std::filesystem::path final_target(const std::filesystem::path& file) {
  std::filesystem::path at = file;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(at, ec)) return at;
    std::filesystem::path link = std::filesystem::read_symlink(at, ec);
    if (ec) return {};
    at = link.is_absolute() ? link : at.parent_path() / link;
  }
  return {};
}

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

// The file's bytes; a file of more than `limit` bytes (0: no limit) is refused
// as too large, by its size before anything is read, or once the reading passes
// the limit for a file that grows or tells no size.
std::optional<std::string> read_up_to(const std::filesystem::path& file, int64_t limit, ReadProblem* problem) {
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

}  // namespace

std::optional<std::string> read_file(const std::filesystem::path& file, ReadProblem* problem) {
  return read_up_to(file, 0, problem);
}

std::optional<std::string> read_file_up_to(const std::filesystem::path& file, int64_t limit, ReadProblem* problem) {
  return read_up_to(file, limit, problem);
}

std::filesystem::path temporary_sibling(const std::filesystem::path& file) {
  return file.parent_path() /
         (std::string(temp_prefix) + random_letters(temp_random_letters) + std::string(temp_suffix));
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

bool copy_file_into_place(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::create_directories(to.parent_path(), ec);
  const std::filesystem::path temp = temporary_sibling(to);
  bool ok = std::filesystem::copy_file(from, temp, ec) && std::rename(temp.c_str(), to.c_str()) == 0;
  if (!ok) std::filesystem::remove(temp, ec);
  return ok;
}

void remove_stale_temporaries(const std::filesystem::path& folder, std::chrono::seconds age) {
  const auto now = std::filesystem::file_time_type::clock::now();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!is_temporary_name(entry.path().filename().string())) continue;
    std::error_code time_ec;
    const auto written = std::filesystem::last_write_time(entry.path(), time_ec);
    if (!time_ec && now - written > age) ::unlink(entry.path().c_str());
  }
}

}  // namespace brisklet
