#pragma once
// A fresh run directory per test, removed afterwards.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "base/dir_layout.h"

namespace brisklet::test {

class TempRunDir {
 public:
  TempRunDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brisklet-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    set_run_directory(path_);
  }
  ~TempRunDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The folders that start-up fills when they are missing (natives, background
// pictures, sound files): with them in place, a start fetches nothing.
inline void make_start_folders() {
  for (const Path& folder : {natives_dir(), skin_dir(), assets_dir()}) std::filesystem::create_directories(folder);
}

inline void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string random_bytes(size_t n, unsigned seed = 1) {
  std::mt19937 generator(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(generator());
  return bytes;
}

}  // namespace brisklet::test
