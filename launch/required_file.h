#pragma once
// The files a modern version needs below .minecraft, with where each comes
// from and what the manifest says it must be, as the batch engine takes them.
#include <cstdint>
#include <string>
#include <vector>

#include "base/dir_layout.h"
#include "downloads/batch_engine.h"

namespace brisklet {

// A file at `target` below .minecraft, named by its path there. `sha1` is
// lower-case hex or empty when the manifest gives none; `size` -1 when none.
BatchItem required_file(const Path& target, std::string url, const std::string& sha1, int64_t size);

// Those not in place, each target once, in their order: missing, of another
// size, or with bytes that do not match their digest. `stamp_file` remembers
// which files matched (see launch/verified_files.h).
std::vector<BatchItem> files_to_fetch(const std::vector<BatchItem>& files, const Path& stamp_file);

}  // namespace brisklet
