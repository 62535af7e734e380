#pragma once
// Opens a ZIP archive for minizip through one buffered reader: reads come from
// a large buffer filled with pread, and the many small seeks minizip makes
// between an entry's directory record, its local header and its data cost no
// system call while they stay inside the buffer.
#include <minizip/unzip.h>

#include "base/dir_layout.h"

namespace brisklet {

// The archive, or null when it cannot be opened or is not a ZIP archive.
// Close it with unzClose.
unzFile open_archive(const Path& archive);

}  // namespace brisklet
