/*
 * Keeps a file immutable while the object lives, through one descriptor held from constructor to
 * destructor. held_ stays false if the open or the flag change fails.
 */
#include "unreplaceable_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace brisklet::test {
namespace {

bool set_immutable(int file, bool immutable) {
  int flags = 0;
  if (::ioctl(file, FS_IOC_GETFLAGS, &flags) != 0) return false;
  // Changes this flag alone and keeps the others.
  flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  return ::ioctl(file, FS_IOC_SETFLAGS, &flags) == 0;
}

}  // namespace

// An immutable file cannot be renamed over, not even by root.
UnreplaceableFile::UnreplaceableFile(const std::filesystem::path& file)
    : handle_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)), held_(handle_ >= 0 && set_immutable(int(handle_), true)) {}

UnreplaceableFile::~UnreplaceableFile() {
  // Needs the descriptor, so it precedes the close.
  if (held_) set_immutable(int(handle_), false);
  if (handle_ >= 0) ::close(int(handle_));
}

}  // namespace brisklet::test
