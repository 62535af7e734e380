#pragma once
// The lzma form of bytes, made by `xz --format=lzma` as the vendor's are,
// independently of the launcher's own code under test.
#include <cstdio>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace brisklet::test {

// `work` is a folder where the plain bytes may be written first.
inline std::string lzma_form(const std::string& bytes, const std::filesystem::path& work) {
  write_bytes(work / "plain", bytes);
  const std::string command = "xz --format=lzma -c '" + (work / "plain").string() + "'";
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  for (char buffer[4096]; pipe;) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, pipe);
    if (n == 0) break;
    out.append(buffer, n);
  }
  if (pipe) ::pclose(pipe);
  return out;
}

}  // namespace brisklet::test
