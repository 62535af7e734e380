#include "unreplaceable_file.h"

#include <windows.h>

namespace brisklet::test {

// Others may read and start it; renaming or deleting needs delete sharing.
UnreplaceableFile::UnreplaceableFile(const std::filesystem::path& file)
    : handle_(std::intptr_t(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr))),
      held_(HANDLE(handle_) != INVALID_HANDLE_VALUE) {}

UnreplaceableFile::~UnreplaceableFile() {
  if (held_) CloseHandle(HANDLE(handle_));
}

}  // namespace brisklet::test
