#include "stand_in_java.h"

#include "test_support.h"

namespace brisklet::test {

namespace fs = std::filesystem;

// A script; without its execute bit it does not run.
void put_stand_in_java(const fs::path& file, bool runnable) {
  write_bytes(file, "#!/bin/sh\n");
  fs::permissions(file, runnable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

void put_java_answering(const fs::path& file, const std::string& version_line) {
  write_bytes(file, "#!/bin/sh\necho '" + version_line + "' >&2\n");
  fs::permissions(file, fs::perms::owner_all);
}

std::string quiet_java_bytes() { return "#!/bin/sh\nexit 0\n"; }

}  // namespace brisklet::test
