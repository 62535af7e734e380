// The rooms of the source stand on floors, and every include points down:
// a room includes its own files and those of the floors below it, never one
// above. Windows alone reach the toolkit, only the implementations of the
// platform and the toolkit reach the operating system, and only the Qt one
// reaches Qt. Each offending file is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Rooms sharing a floor and marked `sideways` may include each other.
struct Floor {
  int height;
  bool sideways;
};

const std::map<std::string, Floor>& floors() {
  static const std::map<std::string, Floor> rooms = {
      {"shell", {5, false}},    {"launch", {4, false}},   {"updates", {4, false}}, {"manage", {4, false}},
      {"downloads", {3, true}}, {"archive", {3, true}},   {"accounts", {3, true}}, {"base", {2, false}},
      {"toolkit", {2, false}},  {"platform", {1, false}},
  };
  return rooms;
}

std::string room_of(const std::string& relative_path) { return relative_path.substr(0, relative_path.find('/')); }

// Whether a file of room `from` may include the file `included` (as written
// in its #include, "room/name.h").
bool may_include(const std::string& from, const std::string& included) {
  const std::string to = room_of(included);
  if (to == from) return true;
  const auto a = floors().find(from), b = floors().find(to);
  if (a == floors().end() || b == floors().end()) return false;
  if (a->second.height == b->second.height) return a->second.sideways && b->second.sideways;
  return a->second.height > b->second.height;
}

// Whether the file (its path from the source root) may include the toolkit.
bool may_include_toolkit(const std::string& relative_path) {
  if (room_of(relative_path) == "toolkit") return true;
  const std::string stem = fs::path(relative_path).stem().string();
  return stem.ends_with("_window");
}

// Whether the header (as written between the angle brackets) belongs to one
// operating system rather than to C++ or a library.
bool is_system_header(const std::string& header) {
  static const char* const headers[] = {"unistd.h", "fcntl.h",  "dlfcn.h",   "spawn.h",   "poll.h",   "signal.h",
                                        "pwd.h",    "dirent.h", "termios.h", "pthread.h", "windows.h"};
  if (header.starts_with("sys/")) return true;
  for (const char* h : headers)
    if (header == h) return true;
  return false;
}

// Whether the file lies in one implementation's folder of the platform or
// the toolkit (platform/linux/, toolkit/qt/), not beside the shared headers.
bool in_an_implementation(const std::string& relative_path) {
  const std::string room = room_of(relative_path);
  return (room == "platform" || room == "toolkit") && fs::path(relative_path).parent_path() != room;
}

// Whether the file may include a header of the operating system: only the
// implementations of the platform and the toolkit, never their headers,
// which every system shares.
bool may_reach_the_system(const std::string& relative_path) { return in_an_implementation(relative_path); }

// Whether the file may include Qt: only the toolkit's Qt implementation.
bool may_include_qt(const std::string& relative_path) { return relative_path.starts_with("toolkit/qt/"); }

// The includes of a source file written between `open` and `close`, in order.
std::vector<std::string> includes(const fs::path& file, char open = '"', char close = '"') {
  std::vector<std::string> found;
  std::ifstream in(file);
  const std::string directive = std::string("#include ") + open;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with(directive)) continue;
    const size_t end = line.find(close, directive.size());
    if (end != std::string::npos) found.push_back(line.substr(directive.size(), end - directive.size()));
  }
  return found;
}

// Every source file of every room, as a path from the source root.
std::vector<std::string> source_files() {
  std::vector<std::string> files;
  for (const auto& [room, floor] : floors())
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(SOURCE_DIR) / room)) {
      const fs::path& path = entry.path();
      if (entry.is_regular_file() && (path.extension() == ".h" || path.extension() == ".cpp"))
        files.push_back(path.lexically_relative(SOURCE_DIR).generic_string());
    }
  return files;
}

TEST(IncludeFloors, TheRuleAllowsDownwardIncludesOnly) {
  const struct {
    const char* from;
    const char* included;
    bool allowed;
  } cases[] = {
      {"shell", "launch/launch.h", true},
      {"launch", "launch/rules.h", true},
      {"launch", "downloads/transfer.h", true},
      {"launch", "platform/file_io.h", true},
      {"launch", "updates/self_update.h", false},  // side by side, never each other
      {"manage", "shell/first_run.h", false},
      {"accounts", "downloads/http_fetch.h", true},  // the machinery shares a floor
      {"downloads", "launch/rules.h", false},
      {"base", "toolkit/toolkit.h", false},
      {"toolkit", "base/dir_layout.h", false},
      {"base", "platform/run_directory.h", true},
      {"platform", "base/dir_layout.h", false},
      {"platform", "updates/build_machine.h", false},
      {"launch", "nowhere/thing.h", false},
  };
  for (const auto& c : cases) EXPECT_EQ(may_include(c.from, c.included), c.allowed) << c.from << " -> " << c.included;
}

TEST(IncludeFloors, OnlyWindowsMayIncludeTheToolkit) {
  EXPECT_TRUE(may_include_toolkit("manage/settings_window.h"));
  EXPECT_TRUE(may_include_toolkit("shell/first_run_window.cpp"));
  EXPECT_TRUE(may_include_toolkit("toolkit/qt/frame_window.cpp"));
  EXPECT_FALSE(may_include_toolkit("launch/launch.h"));
  EXPECT_FALSE(may_include_toolkit("updates/window_size.cpp"));
}

TEST(IncludeFloors, OnlyThePlatformsOwnFoldersReachTheSystem) {
  EXPECT_TRUE(is_system_header("sys/stat.h"));
  EXPECT_TRUE(is_system_header("unistd.h"));
  EXPECT_FALSE(is_system_header("filesystem"));
  EXPECT_FALSE(is_system_header("curl/curl.h"));
  EXPECT_TRUE(may_reach_the_system("platform/linux/file_io.cpp"));
  EXPECT_FALSE(may_reach_the_system("platform/file_io.h"));
  EXPECT_FALSE(may_reach_the_system("archive/entry_writer.cpp"));
  EXPECT_TRUE(may_reach_the_system("toolkit/win32/controls.cpp"));
  EXPECT_FALSE(may_reach_the_system("toolkit/toolkit.h"));
  for (const std::string& file : source_files())
    for (const std::string& header : includes(fs::path(SOURCE_DIR) / file, '<', '>'))
      EXPECT_TRUE(!is_system_header(header) || may_reach_the_system(file)) << file << " includes <" << header << ">";
}

TEST(IncludeFloors, EveryIncludeOfTheSourcePointsDown) {
  const std::vector<std::string> files = source_files();
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files)
    for (const std::string& included : includes(fs::path(SOURCE_DIR) / file))
      EXPECT_TRUE(may_include(room_of(file), included)) << file << " includes " << included;
}

TEST(IncludeFloors, OnlyTheQtToolkitIncludesQt) {
  EXPECT_TRUE(may_include_qt("toolkit/qt/controls.cpp"));
  EXPECT_FALSE(may_include_qt("toolkit/test_driver.h"));
  EXPECT_FALSE(may_include_qt("shell/main_window.cpp"));
  for (const std::string& file : source_files())
    for (const std::string& header : includes(fs::path(SOURCE_DIR) / file, '<', '>'))
      EXPECT_TRUE(!header.starts_with('Q') || may_include_qt(file)) << file << " includes <" << header << ">";
}

TEST(IncludeFloors, OnlyWindowFilesIncludeTheToolkit) {
  for (const std::string& file : source_files())
    for (const std::string& included : includes(fs::path(SOURCE_DIR) / file)) {
      if (room_of(included) != "toolkit") continue;
      EXPECT_TRUE(may_include_toolkit(file)) << file << " includes " << included << " but is no window";
    }
}

}  // namespace
