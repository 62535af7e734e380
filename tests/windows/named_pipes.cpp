/*
 * Makes no pipe, whatever the path, and reports that with false.
 */
#include "named_pipes.h"

namespace brisklet::test {

bool make_named_pipe(const std::filesystem::path&) { return false; }

}  // namespace brisklet::test
