/*
 * Checks how the folders under versions_dir() become a sorted list of names, and how the files in
 * a version's folder become the flags of its entry, with each test in a TempRunDir of its own.
 */
#include "base/installed_versions.h"

#include <gtest/gtest.h>

#include "test_support.h"

using namespace brisklet;

namespace {

void make_version(const std::string& name) { std::filesystem::create_directories(version_dir(name)); }

}  // namespace

TEST(VersionCatalogue, NoVersionsFolderGivesNoVersions) {
  test::TempRunDir run_dir;
  EXPECT_TRUE(list_installed_versions().empty());
}

TEST(VersionCatalogue, FoldersSortedWithoutRegardToCaseFilesLeftOut) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  test::TempRunDir run_dir;
  for (const char* name : {"b1.7.3", "Forge 1.7.10", "1.7.10", "alpha", "我的 版本", "Zeta", "ALPHA"})
    make_version(name);
  test::write_bytes(versions_dir() / "notes.txt", "not a version");
  std::filesystem::create_symlink(versions_dir() / "1.7.10", run_dir.path() / "elsewhere");
  // ALPHA and alpha are equal when case is ignored, yet both are listed, the capitals first. Forge
  // comes after b1.7.3, where plain byte order would put it before.
  EXPECT_EQ(list_installed_versions(),
            (std::vector<std::string>{"1.7.10", "ALPHA", "alpha", "b1.7.3", "Forge 1.7.10", "Zeta", "我的 版本"}));
}

TEST(VersionCatalogue, EntryFlagsComeFromTheFolder) {
  test::TempRunDir run_dir;
  make_version("old");
  // This jar is all that sets old apart from plain.
  test::write_bytes(legacy_jar("old"), "jar");
  make_version("own");
  test::write_bytes(separate_dir_marker("own"), "");  // even an empty marker counts
  make_version("plain");

  VersionEntry old = version_entry("old");
  EXPECT_TRUE(old.is_legacy);
  EXPECT_FALSE(old.has_own_game_dir);
  VersionEntry own = version_entry("own");
  EXPECT_FALSE(own.is_legacy);
  EXPECT_TRUE(own.has_own_game_dir);
  VersionEntry plain = version_entry("plain");
  EXPECT_EQ(plain.name, "plain");
  EXPECT_FALSE(plain.is_legacy || plain.has_own_game_dir);
}
