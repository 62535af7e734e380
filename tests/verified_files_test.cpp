#include "launch/verified_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "launch/digest_stamps.h"
#include "open_watch.h"
#include "sha1_hex.h"
#include "test_support.h"

using namespace brisklet;

namespace {

class VerifiedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(version_dir("v")); }

  bool in_place(const Path& file, const std::string& sha1) {
    return files_in_place({{file, int64_t(right.size()), {sha1}}}, stamps)[0];
  }

  test::TempRunDir run_dir;
  const Path stamps = version_digest_stamps("v");
  const Path jar = libraries_dir() / "game.jar";
  const std::string right = "the right bytes";
  const std::string wrong = "the wrong bytes";  // the same length
};

}  // namespace

TEST_F(VerifiedFilesTest, InPlaceMeansPresentOfItsSizeAndMatchingItsDigest) {
  const int64_t size = int64_t(right.size());
  const std::string digest = test::sha1_hex(right);
  std::string capitals = digest;
  std::transform(capitals.begin(), capitals.end(), capitals.begin(), ::toupper);
  struct Case {
    const char* what;
    std::optional<std::string> on_disk;
    int64_t size;
    std::vector<std::string> sha1s;
    bool in_place;
  };
  const std::vector<Case> cases = {
      {"missing", std::nullopt, size, {digest}, false},
      {"cut short", right.substr(1), size, {digest}, false},
      {"right size, wrong bytes", wrong, size, {digest}, false},
      {"right size and bytes", right, size, {digest}, true},
      {"a digest in capitals", right, size, {capitals}, true},
      {"one of several digests", right, size, {test::sha1_hex(wrong), digest}, true},
      {"no size given", right, -1, {digest}, true},
      {"no size given, wrong bytes", wrong, -1, {digest}, false},
      {"no digest given: the size decides", wrong, size, {}, true},
  };
  std::vector<FileCheck> checks;
  for (size_t i = 0; i < cases.size(); ++i) {
    const Path file = libraries_dir() / std::to_string(i) / "x.jar";
    if (cases[i].on_disk) test::write_bytes(file, *cases[i].on_disk);
    checks.push_back({file, cases[i].size, cases[i].sha1s});
  }
  std::filesystem::create_directories(libraries_dir() / "folder.jar");
  checks.push_back({libraries_dir() / "folder.jar", -1, {digest}});

  const std::vector<bool> found = files_in_place(checks, stamps);  // hashed several at once
  ASSERT_EQ(found.size(), cases.size() + 1);
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(found[i], cases[i].in_place) << cases[i].what;
  EXPECT_FALSE(found.back()) << "a folder in its place";
  EXPECT_EQ(read_digest_stamps(stamps).size(), 4u);  // what matched a digest, and nothing else
}

TEST_F(VerifiedFilesTest, AnUnchangedFileIsNotReadAgain) {
  if (!test::OpenWatch::works()) GTEST_SKIP() << "this system does not tell when a file is opened";
  test::write_bytes(jar, right);
  const std::string digest = test::sha1_hex(right);
  ASSERT_TRUE(in_place(jar, digest));
  const auto stamp_file = identity_of(stamps);
  ASSERT_TRUE(stamp_file);

  {
    const test::OpenWatch watch(jar);
    EXPECT_TRUE(in_place(jar, digest));  // vouched for by its stamp
    EXPECT_FALSE(watch.opened());        // so not read
  }
  EXPECT_EQ(identity_of(stamps), stamp_file);  // and nothing new to remember
  {
    const test::OpenWatch watch(jar);
    std::filesystem::last_write_time(jar, std::filesystem::last_write_time(jar) + std::chrono::seconds(1));
    EXPECT_TRUE(in_place(jar, digest));
    EXPECT_TRUE(watch.opened());  // a new modification time: read again
  }

  // Rewritten in place with its size and times put back: the change time tells.
  ASSERT_TRUE(test::rewrite_keeping_times(jar, wrong));
  EXPECT_FALSE(in_place(jar, digest));

  // A file put in its place with the same size and time is another inode.
  test::write_bytes(jar, right);
  ASSERT_TRUE(in_place(jar, digest));
  const Path other = libraries_dir() / "other.jar";
  test::write_bytes(other, wrong);
  std::filesystem::last_write_time(other, std::filesystem::last_write_time(jar));
  std::filesystem::rename(other, jar);
  EXPECT_FALSE(in_place(jar, digest));
}

TEST_F(VerifiedFilesTest, AStampVouchesOnlyForTheDigestItRecords) {
  if (!test::OpenWatch::works()) GTEST_SKIP() << "this system does not tell when a file is opened";
  test::write_bytes(jar, right);
  ASSERT_TRUE(in_place(jar, test::sha1_hex(right)));
  const test::OpenWatch watch(jar);
  ASSERT_TRUE(in_place(jar, test::sha1_hex(right)));
  ASSERT_FALSE(watch.opened());  // the stamp is in force

  // The manifest now names another digest: the bytes are read again.
  EXPECT_FALSE(in_place(jar, test::sha1_hex("other bytes, too")));
  EXPECT_TRUE(watch.opened());
}

TEST_F(VerifiedFilesTest, StampsOfFilesCheckedElsewhereAreKept) {
  // A version whose libraries are checked with those of another keeps one
  // stamp file for both.
  const Path second = libraries_dir() / "second.jar";
  test::write_bytes(jar, right);
  test::write_bytes(second, right);
  ASSERT_TRUE(in_place(jar, test::sha1_hex(right)));
  ASSERT_TRUE(in_place(second, test::sha1_hex(right)));
  EXPECT_EQ(read_digest_stamps(stamps).size(), 2u);

  std::filesystem::remove(jar);  // a file that is gone loses its stamp
  EXPECT_FALSE(in_place(jar, test::sha1_hex(right)));
  EXPECT_EQ(read_digest_stamps(stamps).size(), 1u);
}

TEST_F(VerifiedFilesTest, ADamagedStampFileMeansReadingAgain) {
  if (!test::OpenWatch::works()) GTEST_SKIP() << "this system does not tell when a file is opened";
  test::write_bytes(jar, right);
  ASSERT_TRUE(in_place(jar, test::sha1_hex(right)));
  {
    const test::OpenWatch watch(jar);
    ASSERT_TRUE(in_place(jar, test::sha1_hex(right)));
    ASSERT_FALSE(watch.opened());  // the stamp is in force

    const std::string text = test::read_bytes(stamps);
    test::write_bytes(stamps, text.substr(0, text.size() - 1));
    EXPECT_TRUE(in_place(jar, test::sha1_hex(right)));
    EXPECT_TRUE(watch.opened());
  }

  std::filesystem::remove(stamps);
  std::filesystem::create_directories(stamps);  // cannot even be written
  test::write_bytes(jar, right);
  EXPECT_TRUE(in_place(jar, test::sha1_hex(right)));
  EXPECT_TRUE(in_place(jar, test::sha1_hex(right)));
}
