// Entry names of archives from the update server: whatever a name holds, what
// is kept of it stays below the extraction folder and holds no NUL. (How deep
// an entry may go is judged where it is written.)
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/name_safety.h"
#include "fuzz_check.h"

using brisklet::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = brisklet::safe_entry_name(std::string(reinterpret_cast<const char*>(data), size));
  if (name.empty()) return 0;
  check(name.front() != '/', "not absolute");
  check(name.find('\\') == std::string::npos, "only / separates folders");
  check(name.find('\0') == std::string::npos, "no NUL ends the name early");
  size_t start = 0;
  for (;;) {
    const size_t end = name.find('/', start);
    const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    check(!part.empty() && part != "." && part != "..", "every part names a file or folder below");
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return 0;
}
