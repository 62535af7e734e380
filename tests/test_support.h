#pragma once
// A fresh run directory per test, removed afterwards.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "base/dir_layout.h"
#include "base/settings_store.h"

namespace brisklet::test {

// A folder of a random name in the temporary folder, that nobody else made.
inline std::filesystem::path fresh_folder(const std::string& prefix) {
  std::random_device seed;
  std::mt19937_64 generator((uint64_t(seed()) << 32) ^ seed());
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    const auto folder = base / (prefix + std::to_string(generator() % 1000000000000ull));
    if (std::filesystem::create_directory(folder)) return folder;
  }
}

class TempRunDir {
 public:
  TempRunDir() : path_(fresh_folder("brisklet-test-")) { set_run_directory(path_); }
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

// The Java the launch tests start (the build chooses it).
inline std::string real_java() { return TEST_JAVA; }

// What a launch needs besides its version: the start folders, that Java,
// a small heap and a player's name.
inline void prepare_launch() {
  make_start_folders();
  settings::write(settings::java_path, real_java());
  settings::write(settings::max_memory_mb, "256");
  settings::write(settings::player_name, "Steve");
}

// A path below `folder` as UTF-8 text with "/" between its parts, as the
// tests write expected paths on every system.
inline std::string relative_text(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::u8string text = path.lexically_relative(folder).generic_u8string();
  return std::string(text.begin(), text.end());
}

inline void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Puts other bytes of the same length into the file and gives it back its
// modification time: same size, file and modification time, other content;
// only its change time, which nobody can set back, tells.
inline bool rewrite_keeping_times(const std::filesystem::path& file, const std::string& bytes) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  const std::filesystem::file_time_type modified = std::filesystem::last_write_time(file, ec);
  if (ec || size != bytes.size()) return false;
  {
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    if (!out.write(bytes.data(), std::streamsize(bytes.size())).flush()) return false;
  }
  std::filesystem::last_write_time(file, modified, ec);
  return !ec;
}

// Whether this system makes symbolic links in its temporary folder (Wine
// makes none): the tests about links skip where it does not.
inline bool symbolic_links_work() {
  const auto link = std::filesystem::temp_directory_path() / ("brisklet-link-probe-" + std::to_string(std::random_device()()));
  std::error_code ec;
  std::filesystem::create_symlink("target", link, ec);
  const bool made = !ec && std::filesystem::is_symlink(std::filesystem::symlink_status(link));
  std::filesystem::remove(link, ec);
  return made;
}
#define SKIP_WITHOUT_SYMBOLIC_LINKS() \
  if (!::brisklet::test::symbolic_links_work()) GTEST_SKIP() << "this system makes no symbolic links here"

inline std::string random_bytes(size_t n, unsigned seed = 1) {
  std::mt19937 generator(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(generator());
  return bytes;
}

}  // namespace brisklet::test
