#include "platform/hand_over.h"

#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/file_io.h"

namespace brisklet {
namespace {

int fd_of(const OpenFile& file) { return int(file.handle()); }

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
// over `target`: readers see the old file or the new one, never half. Returns
// the placed file open for reading only (no writer may be left on a file
// that is to run); not open when a step failed, and `target` is then as it was.
OpenFile put_in_place(int from, const Path& target, mode_t mode) {
  const TemporaryFile staged = create_temporary_sibling(target, mode);
  OpenFile out(staged.file);
  if (!out.is_open()) return OpenFile();
  bool ok = ::lseek(from, 0, SEEK_SET) == 0;
  char buffer[65536];
  for (ssize_t n; ok && (n = ::read(from, buffer, sizeof buffer)) != 0;)
    ok = n > 0 && write_all(fd_of(out), buffer, size_t(n));
  ok = ok && ::fchmod(fd_of(out), mode) == 0 && ::fsync(fd_of(out)) == 0;
  // Opened again through the descriptor, not the name: nothing can come between.
  const std::string same_file = "/proc/self/fd/" + std::to_string(fd_of(out));
  OpenFile placed(ok ? ::open(same_file.c_str(), O_RDONLY | O_CLOEXEC) : -1);
  if (!placed.is_open() || std::rename(staged.path.c_str(), target.c_str()) != 0) {
    ::unlink(staged.path.c_str());
    return OpenFile();
  }
  return placed;
}

// Marks every descriptor above the standard three to close on exec: at once
// where the kernel can, else one by one as the process lists them. False
// when neither works.
bool close_all_on_exec() {
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return true;
  DIR* listing = ::opendir("/proc/self/fd");
  if (!listing) return false;
  bool all = true;
  while (const dirent* entry = ::readdir(listing)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (*end != '\0' || end == entry->d_name || fd < 3 || fd == ::dirfd(listing)) continue;
    const int flags = ::fcntl(int(fd), F_GETFD);
    const bool marked =
        flags >= 0 ? ::fcntl(int(fd), F_SETFD, flags | FD_CLOEXEC) == 0 : errno == EBADF;  // closed meanwhile
    all = marked && all;
  }
  ::closedir(listing);
  return all;
}

// Replaces this process with the open `executable`, started in `working_dir`.
// Returns only when that failed, with the reason; the process then goes on
// where it was, its descriptors now closed on any later exec.
std::string exec_in(const Path& working_dir, const OpenFile& executable, std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The new build inherits no descriptor of ours, and no blocked signal of this thread.
  if (!close_all_on_exec()) return "无法关闭打开的文件,新版本没有启动";
  OpenFile here(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (::chdir(working_dir.c_str()) != 0) return "无法进入运行目录";
  sigset_t none, before;
  sigemptyset(&none);
  pthread_sigmask(SIG_SETMASK, &none, &before);
  ::fexecve(fd_of(executable), argv.data(), environ);
  const int error = errno;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  // The launcher uses absolute paths only: not getting back would harm nothing.
  [[maybe_unused]] const int back = here.is_open() ? ::fchdir(fd_of(here)) : 0;
  return std::string("新版本无法启动: ") + std::strerror(error);
}

}  // namespace

OpenFile open_new_build(const Path& file) {
  OpenFile build(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  std::error_code ec;
  std::filesystem::remove(file, ec);
  return build;
}

// The machine this build runs on, as an executable's ELF header names it.
constexpr int this_elf_machine =
#if defined(__x86_64__)
    EM_X86_64;
#elif defined(__aarch64__)
    EM_AARCH64;
#elif defined(__i386__)
    EM_386;
#elif defined(__arm__)
    EM_ARM;
#elif defined(__riscv) && __riscv_xlen == 64
    EM_RISCV;
#else
#error "no ELF machine known for this architecture"
#endif

namespace {

using ElfHeader = std::conditional_t<sizeof(void*) == 8, Elf64_Ehdr, Elf32_Ehdr>;
using ProgramHeader = std::conditional_t<sizeof(void*) == 8, Elf64_Phdr, Elf32_Phdr>;

// A position-independent object is a program only when it names the loader
// that starts it; a shared library names none.
bool names_its_loader(int fd, const ElfHeader& header) {
  if (header.e_phentsize != sizeof(ProgramHeader)) return false;
  for (size_t i = 0; i < header.e_phnum; ++i) {
    ProgramHeader entry;
    const off_t at = off_t(header.e_phoff + i * sizeof entry);
    if (::pread(fd, &entry, sizeof entry, at) != ssize_t(sizeof entry)) return false;
    if (entry.p_type == PT_INTERP) return true;
  }
  return false;
}

}  // namespace

bool is_executable_for_this_machine(const OpenFile& build) {
  ElfHeader header;
  if (::pread(fd_of(build), &header, sizeof header, 0) != ssize_t(sizeof header)) return false;
  const unsigned char* id = header.e_ident;
  if (std::memcmp(id, ELFMAG, SELFMAG) != 0) return false;
  const int word_class = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
  const int byte_order = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
  // The rest of the header is in the file's byte order, here then ours.
  if (id[EI_CLASS] != word_class || id[EI_DATA] != byte_order || id[EI_VERSION] != EV_CURRENT) return false;
  if (header.e_machine != this_elf_machine) return false;
  return header.e_type == ET_EXEC || (header.e_type == ET_DYN && names_its_loader(fd_of(build), header));
}

std::string hand_over(const OpenFile& new_build, const Path& working_dir) {
  if (!new_build.is_open()) return "无法读取新版本";
  if (!is_executable_for_this_machine(new_build)) return "update.exe 不是这台机器能运行的程序";
  std::error_code ec;
  // Read before the rename: afterwards the link names a deleted file.
  const Path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (executable.empty()) return "找不到正在运行的程序";
  // Kept open so that the old executable can be put back if the new one does not start.
  OpenFile old_build(::open(executable.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat old_status {};
  if (!old_build.is_open() || ::fstat(fd_of(old_build), &old_status) != 0) return "无法读取正在运行的程序";
  const mode_t mode = old_status.st_mode & 07777;
  const OpenFile placed = put_in_place(fd_of(new_build), executable, mode);
  if (!placed.is_open()) return "无法替换正在运行的程序";
  std::vector<std::string> arguments = running_arguments();
  if (arguments.empty()) arguments.push_back(executable.string());
  std::string failure = exec_in(working_dir, placed, arguments);
  if (!put_in_place(fd_of(old_build), executable, mode).is_open()) failure += "; 旧版本也无法放回";
  return failure;
}

// The rename over the running executable left nothing behind.
void remove_replaced_build() {}

}  // namespace brisklet
