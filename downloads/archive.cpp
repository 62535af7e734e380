#include "downloads/archive.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <vector>

#include "base/file_io.h"

namespace brisklet {
namespace {

constexpr int made_on_unix = 3;  // "version made by" host system
constexpr uint16_t extended_time_tag = 0x5455;

bool is_separator(char c) { return c == '/' || c == '\\'; }

std::vector<std::string> split_name(const std::string& name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (is_separator(c)) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// The entry's times: the DOS stamp, or the extended Unix stamps when present.
struct EntryTimes {
  timespec access{}, modify{};
};

EntryTimes entry_times(const unz_file_info64& info, const std::vector<char>& extra) {
  std::tm t{};
  t.tm_year = int(info.tmu_date.tm_year) - 1900;
  t.tm_mon = int(info.tmu_date.tm_mon);
  t.tm_mday = int(info.tmu_date.tm_mday);
  t.tm_hour = int(info.tmu_date.tm_hour);
  t.tm_min = int(info.tmu_date.tm_min);
  t.tm_sec = int(info.tmu_date.tm_sec);
  t.tm_isdst = -1;
  EntryTimes times;
  times.modify.tv_sec = std::mktime(&t);
  times.access = times.modify;
  for (size_t pos = 0; pos + 4 <= extra.size();) {
    uint16_t tag = uint8_t(extra[pos]) | uint8_t(extra[pos + 1]) << 8;
    uint16_t size = uint8_t(extra[pos + 2]) | uint8_t(extra[pos + 3]) << 8;
    if (pos + 4 + size > extra.size()) break;
    if (tag == extended_time_tag && size >= 5) {
      const char* d = extra.data() + pos + 4;
      uint8_t flags = uint8_t(d[0]);
      auto read32 = [&](int at) {
        return int32_t(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8 | uint8_t(d[at + 2]) << 16 |
                       uint32_t(uint8_t(d[at + 3])) << 24);
      };
      int at = 1;
      if (flags & 1) times.modify.tv_sec = read32(at), at += 4;
      if ((flags & 2) && at + 4 <= size)
        times.access.tv_sec = read32(at);
      else
        times.access = times.modify;
    }
    pos += 4 + size;
  }
  return times;
}

// Permission bits: the Unix mode when the archive was made on Unix, else
// read-only from the DOS attribute.
mode_t entry_mode(const unz_file_info64& info) {
  if ((info.version >> 8) == made_on_unix && (info.external_fa >> 16) != 0)
    return mode_t((info.external_fa >> 16) & 0777);
  return (info.external_fa & 0x01) ? 0444 : 0644;
}

bool is_symlink_entry(const unz_file_info64& info) {
  return (info.version >> 8) == made_on_unix && S_ISLNK(mode_t(info.external_fa >> 16));
}

// Opens (creating where missing) each folder of `parts` below `root_fd`
// without following any link; -1 when a step is not a plain folder.
int open_folders(int root_fd, const std::vector<std::string>& parts, size_t count) {
  int fd = ::dup(root_fd);
  for (size_t i = 0; i < count && fd >= 0; ++i) {
    ::mkdirat(fd, parts[i].c_str(), 0755);
    int next = ::openat(fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(fd);
    fd = next;
  }
  return fd;
}

bool inflate_to(unzFile zip, int fd) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  std::vector<char> buffer(1 << 16);
  bool ok = true;
  for (;;) {
    int n = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    if (!write_all(fd, buffer.data(), size_t(n))) {
      ok = false;
      break;
    }
  }
  return unzCloseCurrentFile(zip) == UNZ_OK && ok;  // a CRC mismatch fails here
}

void extract_current(unzFile zip, int root_fd, const std::function<bool(const std::string&)>& keep) {
  unz_file_info64 info{};
  char name[4096];
  std::vector<char> extra(65536);
  if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, extra.data(), uLong(extra.size()), nullptr, 0) != UNZ_OK)
    return;
  extra.resize(info.size_file_extra);
  if (is_symlink_entry(info)) return;
  const std::string safe = safe_entry_name(name);
  if (safe.empty() || (keep && !keep(safe))) return;
  const bool is_folder = is_separator(name[std::strlen(name) - 1]);
  const std::vector<std::string> parts = split_name(safe);
  if (is_folder) {
    int fd = open_folders(root_fd, parts, parts.size());
    if (fd >= 0) ::close(fd);
    return;
  }
  int dir_fd = open_folders(root_fd, parts, parts.size() - 1);
  if (dir_fd < 0) return;
  // Written beside its place and renamed over it: a link standing there is
  // replaced, never followed, and a failed entry leaves nothing half-written.
  const std::string file = parts.back();
  const std::string temp = temporary_sibling(Path(file)).filename().string();
  int fd = ::openat(dir_fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    bool ok = inflate_to(zip, fd);
    EntryTimes times = entry_times(info, extra);
    timespec both[2] = {times.access, times.modify};
    ::futimens(fd, both);
    ::fchmod(fd, entry_mode(info));
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::renameat(dir_fd, temp.c_str(), dir_fd, file.c_str()) != 0) ::unlinkat(dir_fd, temp.c_str(), 0);
  }
  ::close(dir_fd);
}

}  // namespace

std::string safe_entry_name(const std::string& stored_name) {
  std::string name = stored_name;
  for (;;) {
    // Drive prefixes and leading separators, repeatedly.
    for (bool changed = true; changed;) {
      changed = false;
      if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
        name.erase(0, 2);
        changed = true;
      }
      while (!name.empty() && is_separator(name[0])) {
        name.erase(0, 1);
        changed = true;
      }
    }
    // Everything up to and including the last ".." framed by separators.
    size_t cut = std::string::npos;
    for (size_t i = 0; i + 3 < name.size(); ++i)
      if (is_separator(name[i]) && name[i + 1] == '.' && name[i + 2] == '.' && is_separator(name[i + 3])) cut = i + 4;
    if (cut == std::string::npos) break;
    name.erase(0, cut);
  }
  std::string joined;
  for (const std::string& part : split_name(name)) {
    if (part == "..") return {};  // a ".." that no pair of separators framed: skipped
    if (part == ".") continue;
    joined += (joined.empty() ? "" : "/") + part;
  }
  return joined;
}

void UnpackArchive(const Path& folder, const Path& archive, const std::function<bool(const std::string&)>& keep) {
  unzFile zip = unzOpen64(archive.c_str());
  if (!zip) return;
  int root_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root_fd >= 0) {
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) extract_current(zip, root_fd, keep);
    ::close(root_fd);
  }
  unzClose(zip);
}

void EnsureFolderPath(const Path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
}

}  // namespace brisklet
