#pragma once
// Copying a whole folder tree, as the legacy import and the legacy packages need.
#include "base/dir_layout.h"

namespace brisklet {

// Copies every regular file below `source` to the same place below `target`,
// overwriting files of the same name; creates `target` and its missing parents.
// Sub-folders, empty ones included, are recreated; a folder whose name begins
// with "." is created empty, not descended into. Symbolic links, devices, pipes
// and sockets in the source are skipped: a link could lead the copy outside the
// tree, a pipe could block it. A file is written beside its place and renamed
// over it, so a link already in the target is replaced, never written through.
// Window events are handled between files, so windows stay painted.
// False when a file or folder could not be copied; the rest is still copied.
bool copy_folder_tree(const Path& source, const Path& target);

}  // namespace brisklet
