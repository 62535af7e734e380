#include "platform/file_io.h"

#include <algorithm>

#include "platform/link_target.h"
#include "platform/windows/wide_text.h"

namespace brisklet {
namespace {

ReadProblem problem_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ReadProblem::missing;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return ReadProblem::refused;
    default:
      return ReadProblem::failed;
  }
}

}  // namespace

// The file's bytes; a file of more than `limit` bytes (0: no limit) is refused
// as too large, by its size before anything is read, or once the reading passes
// the limit for a file that grows.
std::optional<std::string> read_file_up_to(const std::filesystem::path& file, int64_t limit, ReadProblem* problem) {
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  const auto fail = [&](ReadProblem reason) -> std::optional<std::string> {
    if (problem) *problem = reason;
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    return std::nullopt;
  };
  if (handle == INVALID_HANDLE_VALUE) return fail(problem_of(GetLastError()));
  LARGE_INTEGER size{};
  if (limit > 0 && GetFileSizeEx(handle, &size) && size.QuadPart > limit) return fail(ReadProblem::too_large);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(handle, buffer, sizeof buffer, &n, nullptr)) return fail(problem_of(GetLastError()));
    if (n == 0) break;
    bytes.append(buffer, n);
    if (limit > 0 && int64_t(bytes.size()) > limit) return fail(ReadProblem::too_large);
  }
  CloseHandle(handle);
  return bytes;
}

// CREATE_NEW never opens what is there, a link included; the file may be
// renamed over and deleted while open, as the rename into place needs.
TemporaryFile create_temporary_sibling(const std::filesystem::path& file, unsigned permissions) {
  const DWORD attributes = (permissions & 0222) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
  for (int attempt = 0; attempt < 100; ++attempt) {
    TemporaryFile temp{no_file, temporary_sibling(file)};
    temp.file = seam_handle(CreateFileW(temp.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                        CREATE_NEW, attributes, nullptr));
    if (temp.file != no_file || GetLastError() != ERROR_FILE_EXISTS) return temp;
  }
  return {};
}

bool close_written(FileHandle file) { return CloseHandle(win_handle(file)); }

bool move_into_place(const std::filesystem::path& from, const std::filesystem::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// Windows flushes a whole volume only for an elevated process; for any
// other the files stay with the system's cache, as they would after a close.
void flush_file_system(const std::filesystem::path& folder) {
  wchar_t mount[MAX_PATH + 1] = {};
  if (!GetVolumePathNameW(folder.c_str(), mount, MAX_PATH)) return;
  std::wstring volume = L"\\\\.\\" + std::wstring(mount);  // C:\ becomes \\.\C:
  if (volume.back() == L'\\') volume.pop_back();
  const HANDLE handle = CreateFileW(volume.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return;
  FlushFileBuffers(handle);
  CloseHandle(handle);
}

bool write_all(FileHandle file, const char* data, size_t size) {
  for (size_t done = 0; done < size;) {
    DWORD n = 0;
    const DWORD part = DWORD(std::min<size_t>(size - done, 1u << 30));
    if (!WriteFile(win_handle(file), data + done, part, &n, nullptr) || n == 0) return false;
    done += n;
  }
  return true;
}

bool replace_file(const std::filesystem::path& file, const std::string& bytes) {
  const std::filesystem::path target = final_target(file);
  if (target.empty()) return false;
  TemporaryFile temp = create_temporary_sibling(target);
  if (temp.file == no_file) return false;
  const HANDLE handle = win_handle(temp.file);
  bool ok = write_all(temp.file, bytes.data(), bytes.size());
  ok = FlushFileBuffers(handle) && ok;
  ok = CloseHandle(handle) && ok;
  if (ok) ok = move_into_place(temp.path, target);
  if (!ok) DeleteFileW(temp.path.c_str());
  return ok;
}

}  // namespace brisklet
