#include "platform/run_directory.h"

#include <shlobj.h>
#include <windows.h>

#include <vector>

#include "platform/file_io.h"
#include "platform/folder_rights.h"

namespace brisklet {

// Windows' access lists say more than any bits would, so the folder is
// asked the one way that counts: a file made in it and removed again. An
// administrator is treated as anyone else here: the system keeps its own
// folders from every process that is not elevated, and an elevated one is
// let alone by the folders' own lists.
bool may_write(const Path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return false;
  const TemporaryFile probe = create_temporary_sibling(folder / "probe");
  if (probe.file == no_file) return false;
  close_written(probe.file);
  DeleteFileW(probe.path.c_str());
  return true;
}

// The user's profile folders are the user's alone by their inherited
// access list; the new folders take it over.
bool make_private_folder_chain(const Path& folder) {
  std::vector<Path> missing;
  Path existing = folder;
  std::error_code ec;
  while (!std::filesystem::exists(existing, ec) && existing.has_relative_path()) {
    missing.push_back(existing);
    existing = existing.parent_path();
  }
  if (!may_write(existing)) return false;
  for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    if (!CreateDirectoryW(it->c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  return true;
}

Path executable_file() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()));
    if (length == 0) return Path();
    if (length < name.size()) return Path(name.substr(0, length));
    name.resize(name.size() * 2);  // cut off: the path is longer than the buffer
  }
}

// The player's local application-data folder (not roaming: the games and
// their files are large and belong to this machine).
Path user_data_directory() {
  wchar_t* found = nullptr;
  Path folder;
  if (SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &found) == S_OK) folder = found;
  CoTaskMemFree(found);
  return folder;
}

}  // namespace brisklet
