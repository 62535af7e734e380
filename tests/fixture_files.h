#pragma once
// The data files kept under tests/fixtures. A missing one fails the test that
// asked for it, naming the file, instead of handing it an empty document.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace brisklet::test {

inline std::string fixture_path(const std::string& relative) {
  std::string path = std::string(FIXTURES_DIR) + "/" + relative;
  if (!std::filesystem::is_regular_file(path)) throw std::runtime_error("missing test fixture: tests/fixtures/" + relative);
  return path;
}

inline std::string vendor_fixture_path(const std::string& name) { return fixture_path("vendor/" + name); }

inline std::string fixture_bytes(const std::string& relative) {
  std::ifstream in(fixture_path(relative), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string vendor_fixture(const std::string& name) { return fixture_bytes("vendor/" + name); }

}  // namespace brisklet::test
