#include "platform/confined_folder.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <array>
#include <cwctype>
#include <vector>

#include "platform/file_io.h"
#include "platform/windows/file_time.h"
#include "platform/windows/wide_text.h"

namespace brisklet {
namespace {

constexpr ACCESS_MASK folder_access =
    FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | SYNCHRONIZE;
constexpr ACCESS_MASK file_access = GENERIC_WRITE | FILE_WRITE_ATTRIBUTES | DELETE | SYNCHRONIZE;
constexpr ULONG share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The names Win32 reserves for devices, with any extension.
bool is_device_name(std::wstring_view name) {
  std::wstring stem(name.substr(0, name.find(L'.')));
  while (!stem.empty() && stem.back() == L' ') stem.pop_back();
  for (wchar_t& c : stem) c = wchar_t(std::towupper(c));
  static const std::array<std::wstring_view, 4> plain = {L"CON", L"PRN", L"AUX", L"NUL"};
  if (std::find(plain.begin(), plain.end(), stem) != plain.end()) return true;
  return stem.size() == 4 && (stem.starts_with(L"COM") || stem.starts_with(L"LPT")) && stem[3] >= L'1' &&
         stem[3] <= L'9';
}

// One plain name inside a folder, as Win32 programs can open it again: no
// separator, no stream (":"), no wildcard or control character, no "." or
// "..", no device name, and no trailing dot or space (which Win32 strips).
bool is_plain_name(std::wstring_view name) {
  if (name.empty() || name == L"." || name == L"..") return false;
  if (name.back() == L'.' || name.back() == L' ') return false;
  for (const wchar_t c : name)
    if (c < 32 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos) return false;
  return !is_device_name(name);
}

// Opens `name` inside `folder` itself: the name is never walked from a
// drive or the current folder, and a reparse point met on the way (a link,
// a junction, a mount point) fails the open instead of leading elsewhere.
HANDLE open_inside(HANDLE folder, std::wstring_view name, ACCESS_MASK access, ULONG disposition, ULONG options) {
  if (!is_plain_name(name)) return nullptr;
  UNICODE_STRING object_name{USHORT(name.size() * sizeof(wchar_t)), USHORT(name.size() * sizeof(wchar_t)),
                             const_cast<wchar_t*>(name.data())};
  OBJECT_ATTRIBUTES attributes{};
  InitializeObjectAttributes(&attributes, &object_name, OBJ_CASE_INSENSITIVE | OBJ_DONT_REPARSE, folder, nullptr);
  IO_STATUS_BLOCK status{};
  HANDLE opened = nullptr;
  const NTSTATUS result = NtCreateFile(&opened, access, &attributes, &status, nullptr, FILE_ATTRIBUTE_NORMAL, share_all,
                                       disposition, options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  return result >= 0 ? opened : nullptr;
}

// Renames the open file to `name` in `folder`, replacing a file (or a
// link, not what it leads to) that had the name. The folder is named by its
// handle: the rename never walks a path, not even the current folder.
bool rename_over(HANDLE file, HANDLE folder, const std::wstring& name) {
  if (!is_plain_name(name)) return false;
  std::vector<char> buffer(sizeof(FILE_RENAME_INFORMATION) + name.size() * sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = folder;
  rename->FileNameLength = ULONG(name.size() * sizeof(wchar_t));
  std::copy(name.begin(), name.end(), rename->FileName);
  IO_STATUS_BLOCK status{};
  return NtSetInformationFile(file, &status, rename, ULONG(buffer.size()), FileRenameInformation) >= 0;
}

bool delete_open(HANDLE file) {
  FILE_DISPOSITION_INFO dispose{TRUE};
  return SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose);
}

// Windows has no permission bits; a file that nobody was to write is
// made read-only, the rest keep the default.
void set_stamp(HANDLE file, const FileStamp& stamp) {
  const FILETIME access = file_time_of_seconds(stamp.access_seconds);
  const FILETIME modify = file_time_of_seconds(stamp.modify_seconds);
  SetFileTime(file, nullptr, &access, &modify);
  if ((stamp.mode & 0222) == 0) {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = FILE_ATTRIBUTE_READONLY;
    SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
  }
}

}  // namespace

FileHandle open_confined_root(const Path& folder) {
  return seam_handle(CreateFileW(folder.c_str(), folder_access, share_all, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// Made when missing, in the same call: another thread making it first is
// no failure.
FileHandle open_folder_step(FileHandle parent, const std::string& name) {
  return seam_handle(open_inside(win_handle(parent), wide(name), folder_access, FILE_OPEN_IF, FILE_DIRECTORY_FILE));
}

void close_folder(FileHandle folder) {
  if (folder != no_file) CloseHandle(win_handle(folder));
}

bool unnamed_files_work(FileHandle) { return false; }

// The file is written under a temporary name, stamped and renamed over its
// place through its own handle, so no step goes by name through the folder
// again; on failure the handle deletes it.
bool write_file_in(FileHandle folder, const std::string& name, const FileStamp& stamp, bool,
                   const std::function<bool(FileHandle file)>& fill) {
  const std::wstring final_name = wide(name);
  if (!is_plain_name(final_name)) return false;
  const std::wstring temp = temporary_sibling(Path(L"entry")).filename().wstring();
  const HANDLE file =
      open_inside(win_handle(folder), temp, file_access, FILE_CREATE, FILE_NON_DIRECTORY_FILE | FILE_SEQUENTIAL_ONLY);
  if (!file) return false;
  bool ok = fill(seam_handle(file));
  set_stamp(file, stamp);
  ok = ok && rename_over(file, win_handle(folder), final_name);
  if (!ok) delete_open(file);
  ok = CloseHandle(file) && ok;
  return ok;
}

}  // namespace brisklet
