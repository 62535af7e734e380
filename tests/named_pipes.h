#pragma once
// A named pipe in a folder, for the tests of code that must never wait on
// one. Windows keeps no pipes in folders: false there.
#include <filesystem>

namespace brisklet::test {

bool make_named_pipe(const std::filesystem::path& file);

}  // namespace brisklet::test
