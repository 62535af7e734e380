#include "updates/hand_over.h"

#include <elf.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

#include "base/file_io.h"

namespace brisklet {
namespace {

constexpr int this_machine =
#if defined(__x86_64__)
    EM_X86_64;
#elif defined(__aarch64__)
    EM_AARCH64;
#elif defined(__i386__)
    EM_386;
#elif defined(__arm__)
    EM_ARM;
#elif defined(__riscv)
    EM_RISCV;
#else
#error "no ELF machine number known for this architecture"
#endif

// A descriptor closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The arguments this process was started with, as the system keeps them
// (the toolkit may have taken some out of argv since).
std::vector<std::string> running_arguments() {
  std::vector<std::string> arguments;
  const std::optional<std::string> line = read_file("/proc/self/cmdline");
  if (!line) return arguments;
  for (size_t start = 0; start < line->size();) {
    size_t end = line->find('\0', start);
    if (end == std::string::npos) end = line->size();
    arguments.push_back(line->substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

// Writes everything `from` holds to a new file beside `target` and renames it
// over `target`: readers see the old file or the new one, never half.
bool put_in_place(int from, const Path& target, mode_t mode) {
  const Path staged = temporary_sibling(target);
  Descriptor out(::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
  if (out.get() < 0) return false;
  bool ok = ::lseek(from, 0, SEEK_SET) == 0;
  char buffer[65536];
  for (ssize_t n; ok && (n = ::read(from, buffer, sizeof buffer)) != 0;)
    ok = n > 0 && write_all(out.get(), buffer, size_t(n));
  ok = ok && ::fchmod(out.get(), mode) == 0 && ::fsync(out.get()) == 0;
  ok = ok && std::rename(staged.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(staged.c_str());
  return ok;
}

// Replaces this process with `executable`, started in `working_dir`. Returns
// only when that failed, with the reason; the process then goes on where it
// was, its descriptors now closed on any later exec.
std::string exec_in(const Path& working_dir, const Path& executable, std::vector<std::string> arguments) {
  if (arguments.empty()) arguments.push_back(executable.string());
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);

  Descriptor here(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (::chdir(working_dir.c_str()) != 0) return "无法进入运行目录";
  // The new build inherits no descriptor of ours, and no blocked signal of this thread.
  ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  sigset_t none, before;
  sigemptyset(&none);
  pthread_sigmask(SIG_SETMASK, &none, &before);
  ::execv(executable.c_str(), argv.data());
  const int error = errno;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  // The launcher uses absolute paths only: not getting back would harm nothing.
  [[maybe_unused]] const int back = here.get() >= 0 ? ::fchdir(here.get()) : 0;
  return std::string("新版本无法启动: ") + std::strerror(error);
}

}  // namespace

bool is_executable_for_this_machine(const Path& file) {
  unsigned char header[EI_NIDENT + 4];
  Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0 || ::read(in.get(), header, sizeof header) != ssize_t(sizeof header)) return false;
  if (std::memcmp(header, ELFMAG, SELFMAG) != 0) return false;
  const int word_class = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
  const int byte_order = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
  if (header[EI_CLASS] != word_class || header[EI_DATA] != byte_order || header[EI_VERSION] != EV_CURRENT) return false;
  // Type and machine follow the identification bytes, in the file's (here: our) byte order.
  uint16_t type, machine;
  std::memcpy(&type, header + EI_NIDENT, 2);
  std::memcpy(&machine, header + EI_NIDENT + 2, 2);
  return (type == ET_EXEC || type == ET_DYN) && machine == this_machine;
}

std::string hand_over(const Path& new_build, const Path& working_dir) {
  std::error_code ec;
  // Read before the rename: afterwards the link names a deleted file.
  const Path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  Descriptor build(::open(new_build.c_str(), O_RDONLY | O_CLOEXEC));
  std::filesystem::remove(new_build, ec);
  if (build.get() < 0) return "无法读取新版本";
  if (executable.empty()) return "找不到正在运行的程序";
  // Kept open so that the old executable can be put back if the new one does not start.
  Descriptor old_build(::open(executable.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat old_status {};
  if (old_build.get() < 0 || ::fstat(old_build.get(), &old_status) != 0) return "无法读取正在运行的程序";
  const mode_t mode = old_status.st_mode & 07777;
  if (!put_in_place(build.get(), executable, mode)) return "无法替换正在运行的程序";
  std::string failure = exec_in(working_dir, executable, running_arguments());
  if (!put_in_place(old_build.get(), executable, mode)) failure += "; 旧版本也无法放回";
  return failure;
}

}  // namespace brisklet
