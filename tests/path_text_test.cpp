#include "platform/path_text.h"

#include <gtest/gtest.h>

#include <iterator>

#include "base/dir_layout.h"

using namespace brisklet;

namespace {

std::u8string as_u8(const std::string& text) { return std::u8string(text.begin(), text.end()); }

// The path's own characters, seen without converting them back to text.
bool reads_as(const Path& path, const std::u8string& text) { return path.u8string() == text; }

}  // namespace

// A path read in a narrow code page splits "版本" into one character per byte;
// read as UTF-8 it stays two characters, and comes back byte for byte.
TEST(PathText, Utf8TextRoundTripsThroughAPath) {
  for (const std::string text : {"版本", "我的 版本", "游戏独立", "😀 emoji", "Ω≈ç√", "plain.jar"}) {
    const Path path = path_from_utf8(text);
    EXPECT_TRUE(reads_as(path, as_u8(text))) << text;
    EXPECT_EQ(utf8_of_path(path), text) << text;
    EXPECT_EQ(std::distance(path.begin(), path.end()), 1) << text;
  }
}

TEST(PathText, SeparatorsInTheTextSplitThePath) {
  const Path path = path_from_utf8("版本/游戏独立");
  EXPECT_EQ(std::distance(path.begin(), path.end()), 2);
  EXPECT_EQ(utf8_of_path(path.filename()), "游戏独立");
  EXPECT_EQ(utf8_of_path(path.parent_path()), "版本");
}

TEST(PathText, LayoutPathsKeepChineseNames) {
  set_run_directory(path_from_utf8("/运行"));
  EXPECT_TRUE(reads_as(version_dir("我的 版本").filename(), u8"我的 版本"));
  EXPECT_TRUE(reads_as(version_manifest("版本").filename(), u8"版本.json"));
  EXPECT_TRUE(reads_as(separate_dir_marker("版本").filename(), u8"游戏独立"));
  EXPECT_TRUE(reads_as(import_marker().filename(), u8"已经导入.删除本文件重新导入"));
  EXPECT_EQ(version_jar("版本").lexically_relative(run_directory()), path_from_utf8(".minecraft/versions/版本/版本.jar"));
}
