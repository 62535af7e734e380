// Choosing the run directory: portable beside the executable, or installed in
// the player's data folder, on real folders with real permissions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/dir_layout.h"
#include "platform/path_text.h"
#include "environment.h"
#include "processes.h"
#include "test_support.h"
#include "this_system.h"

namespace brisklet {
namespace {

namespace fs = std::filesystem;

// How the data home looks before the start.
enum class DataHome { present, parents_missing, read_only, run_folder_read_only, a_file, unknown };
// Which folder a case expects as the run directory, or for a refusal the
// folder its message must name.
enum class Expected { executable_folder, data_folder };

struct Case {
  const char* name;
  bool executable_folder_writable;
  bool portable_marker;
  DataHome data_home;
  RunForm form;
  bool refused;
  Expected folder;
  std::vector<std::string> created;  // below the tree's root, when the start succeeds
  bool installed_files = false;      // the installed launcher's files lie where its executable looks
};

// One case a row.
// clang-format off
const std::vector<Case> cases = {
    {"writable folder is portable", true, false, DataHome::present, RunForm::portable, false,
     Expected::executable_folder, {}},
    {"writable folder with the marker is portable", true, true, DataHome::present, RunForm::portable, false,
     Expected::executable_folder, {}},
    {"read-only folder is installed", false, false, DataHome::present, RunForm::installed, false,
     Expected::data_folder, {"home/.local/share/brisklet"}},
    {"installed makes the missing data folders", false, false, DataHome::parents_missing, RunForm::installed,
     false, Expected::data_folder, {"home/.local", "home/.local/share", "home/.local/share/brisklet"}},
    {"read-only folder with the marker stays portable and is refused", false, true, DataHome::present,
     RunForm::portable, true, Expected::executable_folder, {}},
    {"unwritable data home is refused", false, false, DataHome::read_only, RunForm::installed, true,
     Expected::data_folder, {}},
    {"unwritable data folder is refused", false, false, DataHome::run_folder_read_only, RunForm::installed, true,
     Expected::data_folder, {}},
    {"data home that is a file is refused", false, false, DataHome::a_file, RunForm::installed, true,
     Expected::data_folder, {}},
    // Root may write /usr/bin; an installed launcher still keeps to its data folder.
    {"writable folder beside installed files is installed", true, false, DataHome::present, RunForm::installed,
     false, Expected::data_folder, {"home/.local/share/brisklet"}, true},
    {"the marker keeps a folder beside installed files portable", true, true, DataHome::present, RunForm::portable,
     false, Expected::executable_folder, {}, true},
};
// clang-format on

std::vector<std::string> entries_below(const Path& root) {
  std::vector<std::string> entries;
  for (const auto& e : fs::recursive_directory_iterator(root)) entries.push_back(test::relative_text(e.path(), root));
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Whether the case needs a folder its owner cannot write, which only mode
// bits make here (Windows guards folders by access lists).
bool needs_an_unwritable_folder(const Case& c) {
  return !c.executable_folder_writable || c.data_home == DataHome::read_only ||
         c.data_home == DataHome::run_folder_read_only;
}

// A tree for one case: exe/ is the executable's folder, home/.local/share the
// data home, installed/ the installed launcher's files.
struct Tree {
  Path root, executable_folder, data_home, installed;
};

Tree make_tree(const Case& c) {
  Tree t;
  t.root = test::fresh_folder("brisklet-run-");
  t.executable_folder = t.root / "exe";
  t.data_home = t.root / "home/.local/share";
  t.installed = t.root / "installed";
  fs::create_directories(t.executable_folder);
  if (c.installed_files) fs::create_directories(t.installed);
  fs::create_directories(t.root / "home");
  test::write_bytes(t.executable_folder / "brisklet", "the launcher");
  if (c.portable_marker) test::write_bytes(t.executable_folder / portable_marker_name, "");
  if (!c.executable_folder_writable) fs::permissions(t.executable_folder, fs::perms(0555));
  switch (c.data_home) {
    case DataHome::present:
      fs::create_directories(t.data_home);
      break;
    case DataHome::parents_missing:
      break;
    case DataHome::read_only:
      fs::create_directories(t.data_home);
      fs::permissions(t.data_home, fs::perms(0555));
      break;
    case DataHome::run_folder_read_only:
      fs::create_directories(t.data_home / "brisklet");
      fs::permissions(t.data_home / "brisklet", fs::perms(0555));
      break;
    case DataHome::a_file:
      fs::create_directories(t.data_home.parent_path());
      test::write_bytes(t.data_home, "not a folder");
      break;
    case DataHome::unknown:
      t.data_home.clear();
      break;
  }
  return t;
}

void remove_tree(const Tree& t) {
  for (const auto& e : fs::recursive_directory_iterator(t.root))
    if (e.is_directory() && !e.is_symlink()) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
  fs::remove_all(t.root);
}

// What differs from the case's expectations; "" when nothing does.
std::string check(const Case& c) {
  const Tree t = make_tree(c);
  const std::vector<std::string> before = entries_below(t.root);
  const RunPlace place = choose_run_place(t.executable_folder, t.data_home, t.installed);
  const Path expected = c.folder == Expected::executable_folder ? t.executable_folder : t.data_home / "brisklet";
  const Path files = c.folder == Expected::executable_folder ? t.executable_folder : t.installed;
  std::string wrong;
  if (place.form != c.form) wrong += " form;";
  if (c.refused) {
    if (!place.folder.empty()) wrong += " a folder was given: " + utf8_of_path(place.folder) + ";";
    if (place.problem.find(utf8_of_path(expected)) == std::string::npos) wrong += " message: " + place.problem + ";";
  } else {
    if (place.folder != expected) wrong += " folder " + utf8_of_path(place.folder) + ";";
    if (place.program_files != files) wrong += " own files " + utf8_of_path(place.program_files) + ";";
    if (!place.problem.empty()) wrong += " message: " + place.problem + ";";
  }
  std::vector<std::string> after_expected = before;
  after_expected.insert(after_expected.end(), c.created.begin(), c.created.end());
  std::sort(after_expected.begin(), after_expected.end());
  if (entries_below(t.root) != after_expected) wrong += " the tree changed otherwise;";
  for (const std::string& made : c.created)  // the player's own, nobody else's
    if (test::keeps_mode_bits() && (fs::status(t.root / made).permissions() & fs::perms::all) != fs::perms(0700)) wrong += " mode of " + made;
  remove_tree(t);
  return wrong;
}

// Runs every case in a child process under another user and returns how
// many failed (each printed).
int failures_as_nobody() {
  return test::as_ordinary_user([] {
    int failed = 0;
    for (const Case& c : cases)
      if (const std::string wrong = check(c); !wrong.empty()) {
        std::fprintf(stderr, "as nobody, %s:%s\n", c.name, wrong.c_str());
        ++failed;
      }
    return failed;
  });
}

}  // namespace

// Root may write anywhere, so under root the launcher goes by the folders'
// mode bits; the same cases then run again as an ordinary user, where the
// system's own access check decides.
TEST(RunPlace, ChoosesAndRefusesByTheFolders) {
  for (const Case& c : cases) {
    if (test::keeps_mode_bits() || !needs_an_unwritable_folder(c)) {
      EXPECT_EQ(check(c), "") << c.name;
    }
  }
  if (test::running_with_every_right()) {
    EXPECT_EQ(failures_as_nobody(), 0);
  }
}

TEST(RunPlace, WithoutADataHomeTheInstalledFormIsRefused) {
  const Case c{"", false, false, DataHome::unknown, RunForm::installed, true, Expected::data_folder, {}};
  if (!test::keeps_mode_bits()) GTEST_SKIP() << "this system keeps no mode bits to make a folder unwritable";
  const Tree t = make_tree(c);
  const std::vector<std::string> before = entries_below(t.root);
  const RunPlace place = choose_run_place(t.executable_folder, t.data_home, t.installed);
  EXPECT_TRUE(place.folder.empty());
  EXPECT_NE(place.problem, "");
  EXPECT_EQ(entries_below(t.root), before);
  remove_tree(t);
}

TEST(RunPlace, InstalledFilesAreReadWhereInstalledAndTheRestBelowTheRunDirectory) {
  const Path data = fs::absolute("/home/p/.local/share/brisklet"), installed = fs::absolute("/usr/share/brisklet");
  set_run_place({RunForm::installed, data, installed, ""});
  EXPECT_EQ(cfg_file(), data / "brisklet.cfg");
  EXPECT_EQ(skin_dir(), data / "bgskin");
  EXPECT_EQ(repack_picture(), installed / "1.png");
  EXPECT_EQ(retexture_picture(), installed / "2.png");
  const Path portable = fs::absolute("/games/brisklet");
  set_run_directory(portable);
  EXPECT_EQ(cfg_file(), portable / "brisklet.cfg");
  EXPECT_EQ(repack_picture(), portable / "1.png");
}

TEST(RunPlace, UserDataFolderFollowsTheEnvironment) {
  if (std::string(test::vendor_os_name()) != "linux") GTEST_SKIP() << "XDG_DATA_HOME and HOME name it on Linux only";
  struct EnvCase {
    const char* xdg_data_home;  // nullptr: unset
    const char* home;
    Path expected;
  } env_cases[] = {
      {"/data/xdg", "/home/p", "/data/xdg"},
      {nullptr, "/home/p", "/home/p/.local/share"},
      {"", "/home/p", "/home/p/.local/share"},
      {"relative/data", "/home/p", "/home/p/.local/share"},  // a relative one is ignored
      {nullptr, nullptr, ""},
  };
  auto set = [](const char* name, const char* value) {
    value ? test::set_environment(name, value) : test::unset_environment(name);
  };
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  for (const EnvCase& c : env_cases) {
    set("XDG_DATA_HOME", c.xdg_data_home);
    set("HOME", c.home);
    EXPECT_EQ(user_data_directory(), c.expected) << (c.xdg_data_home ? c.xdg_data_home : "(unset)");
  }
  test::unset_environment("XDG_DATA_HOME");
  set("HOME", home.empty() ? nullptr : home.c_str());
}

}  // namespace brisklet
