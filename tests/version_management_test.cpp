/*
 * Deletes, renames and marks versions in a run folder, then looks at the disk for what changed and
 * what did not. A version is a folder whose jar and manifest also carry its name, so a rename
 * takes several steps that have to succeed together or be undone. Names arrive as plain text and
 * become paths, which is why many cases pass names that lead out of the versions folder. Other
 * versions and loose files nearby serve as witnesses that nothing else was touched.
 */
#include "manage/version_management.h"

#include <gtest/gtest.h>

#include "test_support.h"

using namespace brisklet;
namespace fs = std::filesystem;

namespace {

class VersionManagementTest : public ::testing::Test {
 protected:
  test::TempRunDir run_dir;

  // A manifest version: jar, manifest and a save in its folder.
  void install(const std::string& name) {
    // The contents hold the name given at installation, so a file that was moved can be recognised
    // under its new name: after a rename to mine the jar still reads "jar of 1.7.2".
    test::write_bytes(version_jar(name), "jar of " + name);
    test::write_bytes(version_manifest(name), "{\"id\":\"" + name + "\"}");
    test::write_bytes(version_dir(name) / "saves" / "world.dat", "world");
  }
};

}  // namespace

TEST_F(VersionManagementTest, DeleteRemovesOnlyTheVersionsOwnFolder) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  install("1.7.2");
  install("1.8");
  // Files that the version's links point at belong to somebody else.
  test::write_bytes(run_dir.path() / "elsewhere" / "keep.txt", "keep");
  // A recursive delete that followed this link would empty the folder elsewhere.
  fs::create_directory_symlink(run_dir.path() / "elsewhere", version_dir("1.7.2") / "linked");

  EXPECT_TRUE(delete_version("1.7.2"));
  EXPECT_FALSE(fs::exists(version_dir("1.7.2")));
  EXPECT_TRUE(fs::exists(version_jar("1.8")));
  EXPECT_EQ(test::read_bytes(run_dir.path() / "elsewhere" / "keep.txt"), "keep");
}

TEST_F(VersionManagementTest, AVersionThatIsALinkLosesTheLinkOnly) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  install("real");
  fs::create_directories(run_dir.path() / "outside");
  // The folder moves out of the versions folder and a link takes its place, so here the version
  // itself is the link, not something inside it.
  fs::rename(version_dir("real"), run_dir.path() / "outside" / "real");
  fs::create_directory_symlink(run_dir.path() / "outside" / "real", version_dir("linked"));

  EXPECT_TRUE(delete_version("linked"));
  // symlink_status looks at the link itself. A plain exists follows it, and would also say false
  // for a link left behind with its target gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(version_dir("linked"))));
  EXPECT_EQ(test::read_bytes(run_dir.path() / "outside" / "real" / "saves" / "world.dat"), "world");
}

TEST_F(VersionManagementTest, NamesThatLeadElsewhereDeleteNothing) {
  install("1.7.2");
  test::write_bytes(versions_dir() / "notes.txt", "a plain file is no version");
  test::write_bytes(run_dir.path() / "brisklet.cfg", "[BriskletNEW]\n");
  // The empty name and . would mean the versions folder itself, .. its parent, and 1.7.2/saves a
  // part of a version. The backslash is refused even where the system treats it as an ordinary
  // character, and notes.txt exists but is no folder.
  for (const std::string name : {"", ".", "..", "../..", "/", "1.7.2/saves", "..\\x", "notes.txt", "missing"}) {
    EXPECT_FALSE(delete_version(name)) << name;
    // Checked after each name, so a failure tells which name did the damage.
    EXPECT_TRUE(fs::exists(version_jar("1.7.2"))) << name;
  }
  EXPECT_TRUE(fs::exists(versions_dir() / "notes.txt"));
  EXPECT_TRUE(fs::exists(run_dir.path() / "brisklet.cfg"));
}

TEST_F(VersionManagementTest, RenameMovesJarManifestFolderAndMarker) {
  install("1.7.2");
  test::write_bytes(separate_dir_marker("1.7.2"), "");
  ASSERT_EQ(rename_version("1.7.2", "mine"), RenameResult::renamed);
  EXPECT_FALSE(fs::exists(version_dir("1.7.2")));
  EXPECT_EQ(test::read_bytes(version_jar("mine")), "jar of 1.7.2");
  EXPECT_EQ(test::read_bytes(version_manifest("mine")), "{\"id\":\"1.7.2\"}");  // content unchanged
  EXPECT_TRUE(fs::exists(separate_dir_marker("mine")));
  EXPECT_TRUE(fs::exists(version_dir("mine") / "saves" / "world.dat"));

  // A legacy version has neither: only its folder gets the new name.
  test::write_bytes(legacy_jar("old"), "legacy");
  ASSERT_EQ(rename_version("old", "我的 旧版"), RenameResult::renamed);
  EXPECT_EQ(test::read_bytes(legacy_jar("我的 旧版")), "legacy");
}

TEST_F(VersionManagementTest, RenameRefusesNamesThatAreTakenOrLeadElsewhere) {
  install("1.7.2");
  install("1.8");
  fs::create_directories(versions_dir() / "empty");  // an empty folder would be replaced by a plain rename
  test::write_bytes(versions_dir() / "file", "");
  // A name counts as taken when anything of that name exists, be it a version, an empty folder, a
  // plain file or the version being renamed. Names that are empty or lead elsewhere are told apart
  // as invalid.
  const std::pair<std::string, RenameResult> cases[] = {
      {"1.8", RenameResult::name_taken},
      {"empty", RenameResult::name_taken},
      {"file", RenameResult::name_taken},
      {"1.7.2", RenameResult::name_taken},
      {"", RenameResult::invalid_name},
      {"..", RenameResult::invalid_name},
      {"../../escaped", RenameResult::invalid_name},
      {"/absolute", RenameResult::invalid_name},
      {"a\\b", RenameResult::invalid_name},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(rename_version("1.7.2", name), expected) << name;
  EXPECT_EQ(test::read_bytes(version_jar("1.7.2")), "jar of 1.7.2");
  EXPECT_EQ(test::read_bytes(version_jar("1.8")), "jar of 1.8");
  // Where the name ../../escaped would have put the folder.
  EXPECT_FALSE(fs::exists(run_dir.path() / "escaped"));
  // The new name is fine but there is nothing to rename, which is a failure and not a fault of the
  // name.
  EXPECT_EQ(rename_version("missing", "new"), RenameResult::failed);
  EXPECT_FALSE(fs::exists(version_dir("new")));
}

TEST_F(VersionManagementTest, AFailedStepUndoesTheEarlierOnes) {
  install("1.7.2");
  // The manifest cannot take its new name: the jar already renamed goes back.
  test::write_bytes(version_dir("1.7.2") / "mine.json", "somebody's file");
  EXPECT_EQ(rename_version("1.7.2", "mine"), RenameResult::failed);
  EXPECT_EQ(test::read_bytes(version_jar("1.7.2")), "jar of 1.7.2");
  // The half-done name must not stay behind beside the restored jar.
  EXPECT_FALSE(fs::exists(version_dir("1.7.2") / "mine.jar"));
  EXPECT_EQ(test::read_bytes(version_manifest("1.7.2")), "{\"id\":\"1.7.2\"}");
  // On POSIX systems a plain rename replaces an existing file without a word, so the file in the
  // way has to be noticed beforehand.
  EXPECT_EQ(test::read_bytes(version_dir("1.7.2") / "mine.json"), "somebody's file");
  EXPECT_FALSE(fs::exists(version_dir("mine")));
}

TEST_F(VersionManagementTest, TheMarkerIsWrittenWithItsGbkBytesAndRemoved) {
  install("1.7.10");
  test::write_bytes(separate_dir_marker("1.7.10"), "older content");
  ASSERT_TRUE(set_own_game_dir("1.7.10", true));
  // Written as escapes so that the encoding of this source file does not matter. The literal is
  // split before brisklet because a hex escape takes in all hex digits that follow: joined, \xda
  // and the b would be read as one escape.
  const std::string gbk =
      "\xb2\xbb\xd2\xaa\xc9\xbe\xb3\xfd\xb4\xcb\xce\xc4\xbc\xfe,\xb4\xcb\xce\xc4\xbc\xfe\xd3\xc3\xd3\xda"
      "brisklet\xb5\xc4\xd3\xce\xcf\xb7\xc4\xbf\xc2\xbc\xc9\xe8\xd6\xc3\xc5\xd0\xb6\xcf";
  // The older content is replaced as a whole, neither kept nor added to.
  EXPECT_EQ(test::read_bytes(separate_dir_marker("1.7.10")), gbk);

  ASSERT_TRUE(set_own_game_dir("1.7.10", false));
  EXPECT_FALSE(fs::exists(separate_dir_marker("1.7.10")));
  EXPECT_TRUE(set_own_game_dir("1.7.10", false));  // already gone

  // No version, no marker: nothing lands in the versions folder itself.
  EXPECT_FALSE(set_own_game_dir("", true));
  EXPECT_FALSE(set_own_game_dir("missing", true));
  EXPECT_FALSE(fs::exists(versions_dir() / "游戏独立"));
  // A folder made just to hold the marker would look like an installed version.
  EXPECT_FALSE(fs::exists(version_dir("missing")));
}
