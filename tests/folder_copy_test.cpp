/*
 * Checks the recursive folder copy and the creation of folder paths on real files in a temporary
 * directory. Tests fill `source`, some also `target`, run the copy and compare the resulting
 * listing or contents. The return value and the files are checked separately, because a copy that
 * reports failure can still have delivered part of the tree.
 */
#include "base/folder_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "base/ensure_folder.h"
#include "base/event_pump.h"
#include "named_pipes.h"
#include "test_support.h"

using namespace brisklet;

namespace {

namespace fs = std::filesystem;

class FolderCopy : public ::testing::Test {
 protected:
  test::TempRunDir dir;
  Path source() { return dir.path() / "source"; }
  Path target() { return dir.path() / "target"; }
  // The pump outlives a single test, and the one installed below refers to a local counter that is
  // gone by now.
  void TearDown() override { set_event_pump(nullptr); }

  // Every path below `folder`, links not followed, "/" after folders.
  static std::vector<std::string> tree(const Path& folder) {
    std::vector<std::string> names;
    // A link gets "@" and never "/", even when it leads to a folder, so a copied link cannot pass
    // for a real folder. Sorting is needed because the iteration order is unspecified.
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it)
      names.push_back(fs::relative(it->path(), folder).string() + (it->is_symlink() ? "@" : "") +
                      (!it->is_symlink() && it->is_directory() ? "/" : ""));
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace

// The dotted folder arrives empty: `.cache/` is expected but `.cache/inside` is not, while the
// dotted file beside it is copied.
TEST_F(FolderCopy, CopiesFilesAndFoldersButNoLinksOrPipes) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  test::write_bytes(source() / "minecraft.jar", "game");
  test::write_bytes(source() / ".hidden-file", "h");
  test::write_bytes(source() / "natives/liblwjgl.so", "native");
  test::write_bytes(source() / "natives/deeper/more.so", "more");
  fs::create_directories(source() / "empty");
  test::write_bytes(source() / ".cache/inside", "not copied");
  test::write_bytes(dir.path() / "outside/secret", "secret");
  fs::create_symlink(dir.path() / "outside/secret", source() / "linked-file");
  fs::create_symlink(dir.path() / "outside", source() / "linked-folder");
  if (!test::make_named_pipe(source() / "pipe"))  // reading it would wait forever
    GTEST_SKIP() << "this system keeps no named pipes in folders";
  int pumps = 0;
  set_event_pump([&] { ++pumps; });

  EXPECT_TRUE(copy_folder_tree(source(), target()));
  EXPECT_EQ(tree(target()),
            (std::vector<std::string>{".cache/", ".hidden-file", "empty/", "minecraft.jar", "natives/",
                                      "natives/deeper/", "natives/deeper/more.so", "natives/liblwjgl.so"}));
  EXPECT_EQ(test::read_bytes(target() / "natives/deeper/more.so"), "more");
  // Four regular files are copied, which gives the lower bound of 4.
  EXPECT_GE(pumps, 4);  // between files
}

TEST_F(FolderCopy, OverwritesFilesAndReplacesLinksInsteadOfWritingThroughThem) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  test::write_bytes(source() / "a.jar", "new");
  test::write_bytes(source() / "b.jar", "new b");
  test::write_bytes(target() / "a.jar", "old");
  test::write_bytes(target() / "keep.txt", "mine");
  test::write_bytes(dir.path() / "elsewhere", "untouched");
  // Opening this link for writing would put "new b" into `elsewhere`, so the copy has to put a
  // file of its own in the link's place.
  fs::create_symlink(dir.path() / "elsewhere", target() / "b.jar");

  EXPECT_TRUE(copy_folder_tree(source(), target()));
  EXPECT_EQ(test::read_bytes(target() / "a.jar"), "new");
  EXPECT_FALSE(fs::is_symlink(target() / "b.jar"));
  EXPECT_EQ(test::read_bytes(target() / "b.jar"), "new b");
  EXPECT_EQ(test::read_bytes(dir.path() / "elsewhere"), "untouched");
  EXPECT_EQ(test::read_bytes(target() / "keep.txt"), "mine");
}

TEST_F(FolderCopy, ReportsWhatCouldNotBeCopiedAndCopiesTheRest) {
  test::write_bytes(source() / "natives/x.so", "x");
  test::write_bytes(source() / "z.jar", "z");
  // This file blocks the folder `natives`, so `x.so` has nowhere to go; the copy returns false but
  // must still bring `z.jar`.
  test::write_bytes(target() / "natives", "a file where the folder belongs");
  EXPECT_FALSE(copy_folder_tree(source(), target()));
  EXPECT_EQ(test::read_bytes(target() / "z.jar"), "z");

  EXPECT_FALSE(copy_folder_tree(dir.path() / "missing", target()));
}

// A walk of the source could meet its own output here. The listing must hold `a.jar` alone, so not
// even `sub/` may be left behind.
TEST_F(FolderCopy, RefusesATargetInsideTheSource) {
  test::write_bytes(source() / "a.jar", "a");
  EXPECT_FALSE(copy_folder_tree(source(), source() / "sub/copy"));
  EXPECT_EQ(tree(source()), std::vector<std::string>{"a.jar"});
}

TEST_F(FolderCopy, EnsureFolderPathCreatesMissingParents) {
  EnsureFolderPath(dir.path() / ".minecraft/assets/objects/ab");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / ".minecraft/assets/objects/ab"));
  EnsureFolderPath(dir.path() / ".minecraft/assets/objects/ab");  // all there: nothing changes
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / ".minecraft/assets/objects/ab"));
}
