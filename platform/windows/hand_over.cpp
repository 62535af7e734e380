#include "platform/hand_over.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/file_io.h"
#include "platform/windows/wide_text.h"

namespace brisklet {
namespace {

// The machine this build runs on, as an executable's PE header names it.
constexpr WORD this_pe_machine =
#if defined(__x86_64__) || defined(_M_X64)
    IMAGE_FILE_MACHINE_AMD64;
#elif defined(__aarch64__) || defined(_M_ARM64)
    IMAGE_FILE_MACHINE_ARM64;
#elif defined(__i386__) || defined(_M_IX86)
    IMAGE_FILE_MACHINE_I386;
#else
#error "no PE machine known for this architecture"
#endif

constexpr WORD this_optional_magic = sizeof(void*) == 8 ? IMAGE_NT_OPTIONAL_HDR64_MAGIC : IMAGE_NT_OPTIONAL_HDR32_MAGIC;

// The running build, once renamed aside: it cannot be deleted while it runs.
Path replaced_build(const Path& executable) { return Path(executable.wstring() + L".old"); }

bool read_exactly(const OpenFile& file, uint64_t offset, void* into, size_t size) {
  return read_at(file, offset, static_cast<char*>(into), size) == int64_t(size);
}

// The same bytes through both openings, to the end of each.
bool same_bytes(const OpenFile& a, const OpenFile& b) {
  std::vector<char> left(65536), right(65536);
  for (uint64_t at = 0;;) {
    const int64_t n = read_at(a, at, left.data(), left.size());
    if (n < 0 || read_at(b, at, right.data(), left.size()) != n) return false;
    if (n == 0) return true;
    if (std::memcmp(left.data(), right.data(), size_t(n)) != 0) return false;
    at += uint64_t(n);
  }
}

// Writes the build to a new file beside `target` and renames it over
// `target` through its handle; then opens it again for reading without
// sharing write or delete, and checks that what is there now is what was
// written. Not open when a step failed; `target` is then missing or as it was.
OpenFile put_in_place(const OpenFile& build, const Path& target) {
  const TemporaryFile staged = create_temporary_sibling(target);
  if (staged.file == no_file) return OpenFile();
  const HANDLE out = win_handle(staged.file);
  bool ok = true;
  std::vector<char> buffer(65536);
  for (uint64_t at = 0; ok;) {
    const int64_t n = read_at(build, at, buffer.data(), buffer.size());
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = write_all(staged.file, buffer.data(), size_t(n));
    at += uint64_t(n);
  }
  ok = ok && FlushFileBuffers(out);
  CloseHandle(out);
  ok = ok && move_into_place(staged.path, target);
  if (!ok) {
    DeleteFileW(staged.path.c_str());
    return OpenFile();
  }
  // Held so until this process ends: nobody may change or replace it, and
  // it is the file the system starts.
  OpenFile placed(seam_handle(CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr)));
  if (!placed.is_open() || !same_bytes(build, placed)) return OpenFile();
  return placed;
}

// Starts the executable with this process's own command line in
// `working_dir`; the reason when it could not be started.
std::string start(const Path& executable, const Path& working_dir) {
  std::wstring command = GetCommandLineW();
  STARTUPINFOW info{};
  info.cb = sizeof info;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(executable.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, working_dir.c_str(),
                      &info, &started))
    return "新版本无法启动: 错误 " + std::to_string(GetLastError());
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return "";
}

}  // namespace

// Nobody may write, rename or delete it while it is open; its name goes
// when it is closed (the system removes it through this opening).
OpenFile open_new_build(const Path& file) {
  OpenFile build(seam_handle(CreateFileW(file.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr)));
  FILE_DISPOSITION_INFO dispose{TRUE};
  if (build.is_open())
    SetFileInformationByHandle(win_handle(build.handle()), FileDispositionInfo, &dispose, sizeof dispose);
  return build;
}

// A program image, not a library, for this machine and word size.
bool is_executable_for_this_machine(const OpenFile& build) {
  IMAGE_DOS_HEADER dos{};
  if (!read_exactly(build, 0, &dos, sizeof dos) || dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew <= 0)
    return false;
  DWORD signature = 0;
  IMAGE_FILE_HEADER header{};
  WORD magic = 0;
  const uint64_t at = uint64_t(dos.e_lfanew);
  if (!read_exactly(build, at, &signature, sizeof signature) || signature != IMAGE_NT_SIGNATURE ||
      !read_exactly(build, at + sizeof signature, &header, sizeof header) ||
      !read_exactly(build, at + sizeof signature + sizeof header, &magic, sizeof magic))
    return false;
  return header.Machine == this_pe_machine && magic == this_optional_magic &&
         (header.Characteristics & IMAGE_FILE_EXECUTABLE_IMAGE) && !(header.Characteristics & IMAGE_FILE_DLL);
}

// The running .exe can be renamed but neither deleted nor replaced in
// place: it is renamed aside (removed by the next start), the new build
// takes its name, starts, and this process ends.
std::string hand_over(const OpenFile& new_build, const Path& working_dir) {
  if (!new_build.is_open()) return "无法读取新版本";
  if (!is_executable_for_this_machine(new_build)) return "update.exe 不是这台机器能运行的程序";
  const Path executable = executable_file();
  if (executable.empty()) return "找不到正在运行的程序";
  const Path aside = replaced_build(executable);
  DeleteFileW(aside.c_str());  // left by an earlier hand-over
  if (!MoveFileExW(executable.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING)) return "无法替换正在运行的程序";
  std::string failure;
  {
    const OpenFile placed = put_in_place(new_build, executable);
    failure = placed.is_open() ? start(executable, working_dir) : "无法替换正在运行的程序";
    if (failure.empty()) ExitProcess(0);  // the new build runs on; this one has handed over
  }
  if (!MoveFileExW(aside.c_str(), executable.c_str(), MOVEFILE_REPLACE_EXISTING)) failure += "; 旧版本也无法放回";
  return failure;
}

void remove_replaced_build() {
  if (const Path executable = executable_file(); !executable.empty()) DeleteFileW(replaced_build(executable).c_str());
}

}  // namespace brisklet
