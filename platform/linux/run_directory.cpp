#include "platform/run_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/folder_rights.h"
#include "platform/user_rights.h"

namespace brisklet {
namespace {

Path env_path(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? Path(value) : Path();
}

bool in_my_groups(gid_t group) {
  if (group == ::getegid()) return true;
  std::vector<gid_t> groups(std::max(::getgroups(0, nullptr), 0));
  groups.resize(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0));
  return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// The permission bits of the class this user falls in, as the system checks
// them for anyone but root.
bool mode_lets_me_write(const struct stat& info) {
  if (info.st_uid == ::geteuid()) return info.st_mode & S_IWUSR;
  if (in_my_groups(info.st_gid)) return info.st_mode & S_IWGRP;
  return info.st_mode & S_IWOTH;
}

}  // namespace

// Root may write anywhere, so for root a folder counts as writable only where
// its mode bits say so.
bool may_write(const Path& folder) {
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  // Also refuses a folder on a read-only mount, which the mode bits do not show.
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
  return !runs_with_full_rights() || mode_lets_me_write(info);
}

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
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return false;
  return true;
}

Path executable_file() {
  std::error_code ec;
  Path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? Path() : exe;
}

Path user_data_directory() {
  if (Path p = env_path("XDG_DATA_HOME"); p.is_absolute()) return p;  // a relative one is to be ignored
  if (Path home = env_path("HOME"); !home.empty()) return home / ".local" / "share";
  return Path();
}

}  // namespace brisklet
