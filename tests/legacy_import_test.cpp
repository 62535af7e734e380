/*
 * Runs the import of an old installation from bin_dir() into a folder below versions_dir() and
 * checks the result value, the copied files and the marker. The fixture holds a temporary run
 * directory and lays out the old installation on request. The marker ties the tests together: a
 * completed copy writes it and ends the offer, while a refused, taken or incomplete import leaves
 * legacy_import_due() true.
 */
#include "manage/legacy_import.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/dir_layout.h"
#include "base/installed_versions.h"
#include "test_support.h"

using namespace brisklet;

namespace {

namespace fs = std::filesystem;

class LegacyImport : public ::testing::Test {
 protected:
  test::TempRunDir run_dir;
  // The jar is what makes an import due; the empty saves folder shows whether folders without
  // files are copied too.
  void old_installation() {
    test::write_bytes(bin_dir() / "minecraft.jar", "game");
    test::write_bytes(bin_dir() / "lwjgl.jar", "lwjgl");
    test::write_bytes(bin_dir() / "natives/liblwjgl.so", "native");
    fs::create_directories(bin_dir() / "saves");
  }
  static std::vector<std::string> list_folder(const Path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace

TEST(ImportFolderName, NestsAtEitherSeparatorAndRefusesEscapes) {
  // Doubled and trailing separators drop out, so "a//b\\" gives "a/b". An empty result means
  // refusal: a leading separator or a part that is exactly "." or ".." refuses the whole name,
  // even "a/../b", which would stay inside. "..." and "..a" are ordinary names.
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
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  EXPECT_FALSE(legacy_import_due());
  // The link's target is a real file, so the false below can come only from the jar being a link.
  test::write_bytes(run_dir.path() / "elsewhere.jar", "game");
  fs::create_directories(bin_dir());
  fs::create_symlink(run_dir.path() / "elsewhere.jar", bin_dir() / "minecraft.jar");
  EXPECT_FALSE(legacy_import_due());  // a link is not copied, so it makes no installation
  fs::remove(bin_dir() / "minecraft.jar");
  old_installation();
  EXPECT_TRUE(legacy_import_due());
  // The marker counts by being there; its content may be empty.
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
  // A file of the marker's name must not turn up in the new version.
  EXPECT_FALSE(fs::exists(version / fs::path(import_marker()).filename()));
}

TEST_F(LegacyImport, RefusedNameCopiesNothing) {
  old_installation();
  for (const char* name : {"", "..", "../../outside", "/tmp/x"}) {
    EXPECT_EQ(import_legacy_installation(name), ImportResult::refused) << name;
  }
  // The refusal has to come before any folder is made, so not even the versions folder may appear.
  EXPECT_FALSE(fs::exists(versions_dir()));
  EXPECT_FALSE(fs::exists(run_dir.path() / "outside"));
  EXPECT_TRUE(legacy_import_due());
}

TEST_F(LegacyImport, ANameThatIsAnInstalledVersionIsRefusedAndTheVersionKeptAsItWas) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  old_installation();
  test::write_bytes(version_jar("1.20.1"), "modern jar");
  test::write_bytes(version_manifest("1.20.1"), "{}");
  test::write_bytes(versions_dir() / "a file", "");
  // The target does not exist, so a check that follows links would take the name "a link" for
  // free.
  fs::create_symlink(run_dir.path() / "nowhere", versions_dir() / "a link");
  const std::pair<const char*, const char*> cases[] = {
      {"1.20.1", "1.20.1"},      {"1.20.1/", "1.20.1"},
      {"1.20.1\\old", "1.20.1"},  // would land inside the installed version's folder
      {"a file", "a file"},      {"a link/x", "a link"},
  };
  for (const auto& [typed, version] : cases) {
    // The name compared with the installed versions is the first part of the typed path:
    // "1.20.1\\old" yields "1.20.1".
    EXPECT_EQ(imported_version_name(typed), version) << typed;
    EXPECT_EQ(import_legacy_installation(typed), ImportResult::name_taken) << typed;
  }
  EXPECT_EQ(list_folder(version_dir("1.20.1")), (std::vector<std::string>{"1.20.1.jar", "1.20.1.json"}));
  EXPECT_FALSE(version_entry("1.20.1").is_legacy);
  // A copy made through the link would have created its target.
  EXPECT_FALSE(fs::exists(run_dir.path() / "nowhere"));
  EXPECT_TRUE(legacy_import_due());  // offered again at the next start
}

TEST_F(LegacyImport, IncompleteCopyLeavesNoMarker) {
  old_installation();
  // One part longer than a file name may be: the version folder cannot be made.
  EXPECT_EQ(import_legacy_installation(std::string(300, 'v')), ImportResult::incomplete);
  EXPECT_TRUE(legacy_import_due());  // offered again at the next start
}
