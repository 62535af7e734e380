#include "manage/legacy_import.h"

#include <gtest/gtest.h>

#include "base/dir_layout.h"
#include "test_support.h"

using namespace brisklet;

namespace {

namespace fs = std::filesystem;

class LegacyImport : public ::testing::Test {
 protected:
  test::TempRunDir run_dir;
  void old_installation() {
    test::write_bytes(bin_dir() / "minecraft.jar", "game");
    test::write_bytes(bin_dir() / "lwjgl.jar", "lwjgl");
    test::write_bytes(bin_dir() / "natives/liblwjgl.so", "native");
    fs::create_directories(bin_dir() / "saves");
  }
};

}  // namespace

TEST(ImportFolderName, NestsAtEitherSeparatorAndRefusesEscapes) {
  const std::pair<const char*, const char*> cases[] = {
      {"1.5.2", "1.5.2"}, {"我的 旧版本", "我的 旧版本"},
      {"a/b", "a/b"},     {"a\\b\\c", "a/b/c"},
      {"a//b\\", "a/b"},  {"...", "..."},
      {"..a", "..a"},     {"", ""},
      {"..", ""},         {"../x", ""},
      {"a/../b", ""},     {"a\\..\\..\\b", ""},
      {".", ""},          {"a/./b", ""},
      {"/abs", ""},       {"\\abs", ""},
  };
  for (const auto& [typed, folder] : cases) EXPECT_EQ(import_folder_name(typed), folder) << typed;
}

TEST_F(LegacyImport, IsDueOnlyForARealJarWithoutMarker) {
  EXPECT_FALSE(legacy_import_due());
  test::write_bytes(run_dir.path() / "elsewhere.jar", "game");
  fs::create_directories(bin_dir());
  fs::create_symlink(run_dir.path() / "elsewhere.jar", bin_dir() / "minecraft.jar");
  EXPECT_FALSE(legacy_import_due());  // a link is not copied, so it makes no installation
  fs::remove(bin_dir() / "minecraft.jar");
  old_installation();
  EXPECT_TRUE(legacy_import_due());
  test::write_bytes(import_marker(), "");
  EXPECT_FALSE(legacy_import_due());
}

TEST_F(LegacyImport, CopiesTheInstallationIntoNestedFoldersAndWritesTheMarker) {
  old_installation();
  EXPECT_EQ(import_legacy_installation("old\\1.5.2"), ImportResult::imported);
  const Path version = versions_dir() / "old" / "1.5.2";
  EXPECT_EQ(test::read_bytes(version / "minecraft.jar"), "game");
  EXPECT_EQ(test::read_bytes(version / "lwjgl.jar"), "lwjgl");
  EXPECT_EQ(test::read_bytes(version / "natives/liblwjgl.so"), "native");
  EXPECT_TRUE(fs::is_directory(version / "saves"));
  // The text in GBK, no terminator, no line end.
  EXPECT_EQ(
      test::read_bytes(import_marker()),
      "\xD2\xD1\xBE\xAD\xB5\xBC\xC8\xEB\xA3\xAC\xC9\xBE\xB3\xFD\xB1\xBE\xCE\xC4\xBC\xFE\xD6\xD8\xD0\xC2\xB5\xBC\xC8"
      "\xEB");
  EXPECT_FALSE(legacy_import_due());
  EXPECT_FALSE(fs::exists(version / fs::path(import_marker()).filename()));
}

TEST_F(LegacyImport, RefusedNameCopiesNothing) {
  old_installation();
  for (const char* name : {"", "..", "../../outside", "/tmp/x"}) {
    EXPECT_EQ(import_legacy_installation(name), ImportResult::refused) << name;
  }
  EXPECT_FALSE(fs::exists(versions_dir()));
  EXPECT_FALSE(fs::exists(run_dir.path() / "outside"));
  EXPECT_TRUE(legacy_import_due());
}

TEST_F(LegacyImport, IncompleteCopyLeavesNoMarker) {
  old_installation();
  test::write_bytes(versions_dir() / "1.5.2/natives", "a file where the folder belongs");
  EXPECT_EQ(import_legacy_installation("1.5.2"), ImportResult::incomplete);
  EXPECT_TRUE(legacy_import_due());  // offered again at the next start
}
