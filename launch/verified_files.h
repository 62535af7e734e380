#pragma once
// Whether the files a start needs are in place: present, of the size the
// manifest gives and, when it gives a digest, holding bytes that match it.
// A file's bytes are read once; a stamp file remembers that they matched, so
// later starts read no file whose size, modification time and inode are
// unchanged, and stay fast.
#include <cstdint>
#include <string>
#include <vector>

#include "base/dir_layout.h"

namespace brisklet {

struct FileCheck {
  Path target;                     // below .minecraft
  int64_t size = -1;               // -1: any size
  std::vector<std::string> sha1s;  // accepted digests in hex; none: the size decides
};

// Per file, in order, whether it is in place. A stamp in `stamp_file` vouches
// for a file only while the file is unchanged and the digest it records is
// still accepted; every other file with digests is hashed, several at once,
// and what matched is stamped (stamps of files not checked here are kept).
std::vector<bool> files_in_place(const std::vector<FileCheck>& files, const Path& stamp_file);

}  // namespace brisklet
