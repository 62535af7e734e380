#include "platform/open_file.h"

#include <algorithm>

#include "platform/windows/file_time.h"
#include "platform/windows/wide_text.h"

namespace brisklet {
namespace {

// ReadFile counts in 32 bits; a larger request is read in part, as a
// short read, which every caller handles.
DWORD capped(size_t size) { return DWORD(std::min<size_t>(size, 1u << 30)); }

}  // namespace

OpenFile::~OpenFile() {
  if (handle_ != no_file) CloseHandle(win_handle(handle_));
}

// Others may go on reading, writing, renaming or deleting the file: the
// checks through this opening stay with the bytes it reads.
OpenFile open_for_reading(const Path& file) {
  return OpenFile(
      seam_handle(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
}

int64_t read_some(const OpenFile& file, char* buffer, size_t size) {
  DWORD got = 0;
  if (!ReadFile(win_handle(file.handle()), buffer, capped(size), &got, nullptr)) return -1;
  return got;
}

// The offset rides in the OVERLAPPED record, so reads from several threads
// never race on a shared position; on this synchronous handle the system
// still sets the position past the bytes read.
int64_t read_at(const OpenFile& file, uint64_t offset, char* buffer, size_t size) {
  OVERLAPPED at{};
  at.Offset = DWORD(offset);
  at.OffsetHigh = DWORD(offset >> 32);
  DWORD got = 0;
  if (ReadFile(win_handle(file.handle()), buffer, capped(size), &got, &at)) return got;
  return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

std::optional<FileIdentity> identity_of(const OpenFile& file) {
  const HANDLE handle = win_handle(file.handle());
  BY_HANDLE_FILE_INFORMATION info{};
  FILE_BASIC_INFO basic{};
  if (!file.is_open() || GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
      !GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
    return std::nullopt;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
  return FileIdentity{int64_t(uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow),
                      nanoseconds_since_epoch(steps_of(info.ftLastWriteTime)),
                      uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow,
                      nanoseconds_since_epoch(basic.ChangeTime.QuadPart)};
}

std::optional<FileIdentity> identity_of(const Path& file) { return identity_of(open_for_reading(file)); }

}  // namespace brisklet
