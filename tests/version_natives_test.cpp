/*
 * Checks how native libraries are unpacked from a version's archives into a folder of its own, and
 * when that happens again. SetUp writes a manifest and two archives and collects the archives in
 * natives, which each test hands to refresh_version_natives. The tests then change unpacked files
 * and move the manifest's time back or forward; whether the changes survive tells whether the
 * archives were unpacked again.
 */
#include "launch/version_natives.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "zip_support.h"

using namespace brisklet;

namespace {

class VersionNativesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::write_bytes(version_manifest("v"), "{}");
    make_archive("a.jar", {{"META-INF/MANIFEST.MF", "m"}, {"META-INF/", ""}, {"liba.so", "a1"}});
    make_archive("b.jar", {{"linux/x64/libb.so", "b1"}, {"../../escape.so", "x"}, {"META-INF/B.SF", "s"}});
  }
  void make_archive(const std::string& name, const std::vector<test::Entry>& entries) {
    std::filesystem::create_directories(libraries_dir());
    test::make_zip(libraries_dir() / name, entries);
    natives.push_back({required_file(libraries_dir() / name, "", "", -1), {"META-INF/"}});
  }
  std::vector<std::string> extracted() {
    std::vector<std::string> files;
    // Folders are visited too, so linux and linux/x64 appear in the result beside the files. The
    // order of visiting is unspecified, hence the sort.
    for (const auto& e : std::filesystem::recursive_directory_iterator(version_natives_dir("v")))
      files.push_back(test::relative_text(e.path(), version_natives_dir("v")));
    std::sort(files.begin(), files.end());
    return files;
  }
  // Only a file's time is set: Windows sets no folder's time through std::filesystem.
  void stamp(const Path& file, int seconds_from_now) {
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() +
                                               std::chrono::seconds(seconds_from_now));
  }

  test::TempRunDir run_dir;
  std::vector<NativeArchive> natives;
};

}  // namespace

TEST_F(VersionNativesTest, ExtractsIntoTheVersionsOwnFolderWithoutExcludedEntries) {
  refresh_version_natives("v", natives);
  // The entry ../../escape.so loses its leading dots and lands inside the folder as escape.so; the
  // three META-INF/ entries are left out.
  EXPECT_EQ(extracted(), (std::vector<std::string>{"escape.so", "liba.so", "linux", "linux/x64", "linux/x64/libb.so"}));
  EXPECT_FALSE(std::filesystem::exists(run_dir.path() / ".minecraft/escape.so"));
  EXPECT_FALSE(std::filesystem::exists(natives_dir()));  // the shared folder of old versions is not touched
}

TEST_F(VersionNativesTest, ExtractsAgainOnlyWhenMissingOrOlderThanTheManifest) {
  refresh_version_natives("v", natives);
  test::write_bytes(version_natives_dir("v") / "liba.so", "changed");
  // A full minute back, so the manifest is clearly older than the unpacked files however coarse
  // the file times are.
  stamp(version_manifest("v"), -60);
  refresh_version_natives("v", natives);  // up to date: left alone
  EXPECT_EQ(test::read_bytes(version_natives_dir("v") / "liba.so"), "changed");

  test::write_bytes(version_natives_dir("v") / "stale.so", "from an earlier manifest");
  stamp(version_manifest("v"), 120);  // the manifest is newer now
  refresh_version_natives("v", natives);
  EXPECT_EQ(test::read_bytes(version_natives_dir("v") / "liba.so"), "a1");
  // No archive holds stale.so, so its absence shows that the folder is cleared before unpacking
  // and not just written over.
  EXPECT_FALSE(std::filesystem::exists(version_natives_dir("v") / "stale.so"));

  std::filesystem::remove_all(version_natives_dir("v"));
  refresh_version_natives("v", natives);
  EXPECT_EQ(test::read_bytes(version_natives_dir("v") / "linux/x64/libb.so"), "b1");
}
