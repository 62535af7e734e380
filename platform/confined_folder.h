#pragma once
// Writing below a folder held open, one step at a time, without following a
// link: whatever an archive names, and whatever another program puts in the
// way meanwhile, the writes stay inside. A file never appears under its name
// until it is complete.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/file_handle.h"
#include "platform/run_directory.h"

namespace brisklet {

// A folder handle is no_file when the folder could not be opened.
FileHandle open_confined_root(const Path& folder);

// The folder `name` inside `parent`, made when missing; no_file when it is
// not a plain folder (a link or other reparse point, a file) or cannot be made.
FileHandle open_folder_step(FileHandle parent, const std::string& name);

void close_folder(FileHandle folder);

// The times and permission bits a written file gets. The times are seconds
// since the epoch, as archives store them. The bits less the process's
// umask, and never writable by others, where the system has such bits;
// elsewhere a file without any write bit is made read-only.
struct FileStamp {
  int64_t access_seconds = 0, modify_seconds = 0;
  unsigned mode = 0644;
};

// Whether files made without a name in the folder can be given one later:
// not on every file system, not on older kernels without privileges, and
// never on Windows.
bool unnamed_files_work(FileHandle folder);

// Writes the file `name` in `folder`: `fill` writes its bytes to the
// file given; then the stamp is set and the file takes its name,
// replacing whatever had it (a link is replaced, not followed). It is made
// without a name when `unnamed` and the folder allows it, else under a
// temporary name beside its place. False, and nothing left behind, when any
// step fails.
bool write_file_in(FileHandle folder, const std::string& name, const FileStamp& stamp, bool unnamed,
                   const std::function<bool(FileHandle file)>& fill);

}  // namespace brisklet
