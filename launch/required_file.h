#pragma once
// One file a modern version needs below .minecraft, with where it comes from
// and what the manifest says it must be.
#include <cstdint>
#include <string>
#include <vector>

#include "base/dir_layout.h"

namespace brisklet {

struct RequiredFile {
  Path target;        // below .minecraft
  std::string url;    // the file's own address
  std::string sha1;   // lower-case hex; empty when the manifest gives none
  int64_t size = -1;  // -1 when the manifest gives none
};

// Those not in place, each target once, in their order: missing, of another
// size, or with bytes that do not match their digest. `stamp_file` remembers
// which files matched (see launch/verified_files.h).
std::vector<RequiredFile> files_to_fetch(const std::vector<RequiredFile>& files, const Path& stamp_file);

}  // namespace brisklet
