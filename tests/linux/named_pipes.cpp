/*
 * Creates a FIFO; false if mkfifo fails, as for an existing name.
 */
#include "named_pipes.h"

#include <sys/stat.h>

namespace brisklet::test {

bool make_named_pipe(const std::filesystem::path& file) { return ::mkfifo(file.c_str(), 0600) == 0; }

}  // namespace brisklet::test
