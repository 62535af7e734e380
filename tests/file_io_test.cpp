#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "base/document_limit.h"
#include "platform/path_text.h"
#include "test_support.h"

using namespace brisklet;

namespace {

std::vector<std::string> names_in(const Path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(utf8_of_path(e.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(ReadDocumentFile, TakesFilesUpToTheLimitOnly) {
  test::TempRunDir dir;
  const Path file = dir.path() / "manifest.json";
  for (const int64_t size : {int64_t(0), max_document_bytes}) {
    test::write_bytes(file, "");
    std::filesystem::resize_file(file, std::uintmax_t(size));
    const std::optional<std::string> read = read_document_file(file);
    ASSERT_TRUE(read) << size;
    EXPECT_EQ(int64_t(read->size()), size);
  }
  std::filesystem::resize_file(file, std::uintmax_t(max_document_bytes + 1));
  ReadProblem problem = ReadProblem::none;
  EXPECT_FALSE(read_document_file(file, &problem));
  EXPECT_EQ(problem, ReadProblem::too_large);
  EXPECT_TRUE(read_file(file));  // other files have no such limit
  EXPECT_FALSE(read_document_file(dir.path() / "missing.json", &problem));
  EXPECT_EQ(problem, ReadProblem::missing);
}

TEST(ReplaceFile, ANameAtTheSystemLimitStillFits) {
  test::TempRunDir dir;
  std::string name;
  for (int i = 0; i < 85; ++i) name += "字";  // 255 bytes, the most a name may have
  ASSERT_TRUE(replace_file(dir.path() / path_from_utf8(name), "new"));
  EXPECT_EQ(test::read_bytes(dir.path() / path_from_utf8(name)), "new");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{name});
}

TEST(ReplaceFile, WritesThroughSymbolicLinks) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  test::TempRunDir dir;
  test::write_bytes(dir.path() / "elsewhere/settings.cfg", "old");
  std::filesystem::create_directories(dir.path() / "run");
  std::filesystem::create_symlink("../elsewhere/settings.cfg", dir.path() / "run/brisklet.cfg");
  ASSERT_TRUE(replace_file(dir.path() / "run/brisklet.cfg", "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "run/brisklet.cfg"));
  EXPECT_EQ(test::read_bytes(dir.path() / "elsewhere/settings.cfg"), "new");
  EXPECT_EQ(names_in(dir.path() / "elsewhere"), std::vector<std::string>{"settings.cfg"});

  // Links that go round in a circle lead to no file at all.
  std::filesystem::create_symlink("two", dir.path() / "one");
  std::filesystem::create_symlink("one", dir.path() / "two");
  EXPECT_FALSE(replace_file(dir.path() / "one", "x"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "one"));
}

TEST(TemporaryFiles, OnlyStaleOnesOfThisProgramAreRemoved) {
  test::TempRunDir dir;
  const Path target = dir.path() / "brisklet.cfg";
  const auto hour_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  auto temporary = [&](bool stale) {
    TemporaryFile temp = create_temporary_sibling(target);
    EXPECT_NE(temp.file, no_file);
    close_written(temp.file);
    if (stale) std::filesystem::last_write_time(temp.path, hour_ago);
    return temp.path.filename().string();
  };
  const std::string stale = temporary(true), live = temporary(false);
  EXPECT_NE(stale, live);
  for (const char* other : {"brisklet.cfg", "notes.part", ".brisklet-short.part"}) {
    test::write_bytes(dir.path() / other, "keep");
    std::filesystem::last_write_time(dir.path() / other, hour_ago);
  }
  remove_stale_temporaries(dir.path(), std::chrono::minutes(10));
  std::vector<std::string> expected = {".brisklet-short.part", "brisklet.cfg", live, "notes.part"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(dir.path()), expected);
}
