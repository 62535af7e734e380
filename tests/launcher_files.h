#pragma once
// The launcher's own files in a run directory, and archives from the update
// server that aim at them: no unpack other than the self-update's may write
// them, whatever an archive holds.

#include <algorithm>
#include <string>
#include <vector>

#include "test_support.h"
#include "zip_support.h"

namespace brisklet::test {

// Entries that no archive from the update server may land, wherever it is
// unpacked: the launcher's files, and names that climb out of the folder.
inline std::vector<Entry> entries_aimed_at_the_launcher() {
  return {{"brisklet", "#!/bin/sh\necho replaced\n", 0100755},
          {"brisklet.cfg", "[BriskletNEW]\r\njava路径=/tmp/not-java\r\n"},
          {"brisklet.cfg.lock", "taken"},
          {"libbrisklet_webview.so", "replaced module"},
          {"update.exe", "a build nobody signed", 0100755},
          {"../brisklet-escaped", "beside the run directory"},
          {".minecraft/natives/../../brisklet", "climbs back to the launcher", 0100755},
          {"mctemp/mcdl.temp", "the temporary download"}};
}

// The bytes of an archive of `entries`.
inline std::string archive_of(const Path& scratch, const std::vector<Entry>& entries) {
  const Path file = scratch / "made.zip";
  make_zip(file, entries);
  std::string bytes = read_bytes(file);
  std::filesystem::remove(file);
  return bytes;
}

// Every name below `folder`, links not followed, in order.
inline std::vector<std::string> names_below(const Path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    names.push_back(relative_text(e.path(), folder));
  std::sort(names.begin(), names.end());
  return names;
}

// The launcher's files placed in the run directory, its settings file a link
// to one kept in `elsewhere`, as a player who keeps it apart has it.
class LauncherFiles {
 public:
  LauncherFiles(const Path& run, const Path& elsewhere) : run_(run), kept_cfg_(elsewhere / "brisklet.cfg") {
    write_bytes(run / "brisklet", launcher_);
    std::filesystem::permissions(run / "brisklet", std::filesystem::perms(0755));
    write_bytes(run / "libbrisklet_webview.so", module_);
    write_bytes(kept_cfg_, cfg_);
    std::filesystem::create_symlink(kept_cfg_, run / "brisklet.cfg");
  }

  void expect_untouched() const {
    EXPECT_EQ(read_bytes(run_ / "brisklet"), launcher_);
    EXPECT_EQ(std::filesystem::status(run_ / "brisklet").permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0755));
    EXPECT_EQ(read_bytes(run_ / "libbrisklet_webview.so"), module_);
    EXPECT_TRUE(std::filesystem::is_symlink(run_ / "brisklet.cfg"));
    EXPECT_EQ(read_bytes(kept_cfg_), cfg_);
    for (const char* absent : {"brisklet.cfg.lock", "update.exe", "../brisklet-escaped"})
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(run_ / absent))) << absent;
  }

 private:
  Path run_, kept_cfg_;
  std::string launcher_ = "#!/bin/sh\necho launcher\n", module_ = "module", cfg_ = "[BriskletNEW]\r\n";
};

}  // namespace brisklet::test
