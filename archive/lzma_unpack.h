#pragma once
// Files in the lzma form (the "alone" format of `xz --format=lzma`), as a Java
// runtime's larger files come.
#include <string>

#include "base/dir_layout.h"

namespace brisklet {

// Decompresses `from` into `to` with the permission bits `mode`. The file
// appears at `to` only when it is whole and its decompressed bytes have the
// SHA-1 `sha1` (lower-case hex); otherwise nothing lands and the result is
// false. A missing liblzma fails every file.
bool unpack_lzma_file(const Path& from, const Path& to, const std::string& sha1, unsigned mode);

}  // namespace brisklet
