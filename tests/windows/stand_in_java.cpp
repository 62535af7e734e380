#include "stand_in_java.h"

#include "platform/path_text.h"
#include "test_support.h"

namespace brisklet::test {

namespace fs = std::filesystem;

// Any plain file named .exe runs here; a folder of that name does not.
void put_stand_in_java(const fs::path& file, bool runnable) {
  std::error_code ec;
  fs::remove_all(file, ec);
  if (runnable)
    write_bytes(file, "MZ");
  else
    fs::create_directories(file);
}

// The recording Java answers -version with the file beside it.
void put_java_answering(const fs::path& file, const std::string& version_line) {
  fs::create_directories(file.parent_path());
  fs::copy_file(path_from_utf8(real_java()), file, fs::copy_options::overwrite_existing);
  write_bytes(file.parent_path() / "version-answer.txt", version_line + "\n");
}

// Only a real program starts here: the recording Java, which writes its
// record and ends.
std::string quiet_java_bytes() { return read_bytes(path_from_utf8(real_java())); }

}  // namespace brisklet::test
