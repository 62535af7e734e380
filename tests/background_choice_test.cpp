/*
 * Checks which kind of background, and which file, choose_background gives for a skin text and a
 * folder. The random-skin test adds files to one temporary folder step by step, so each check
 * relies on those written before it. FixedDraw replaces chance with a known pick counted from 1,
 * and draw_uniform is tested by itself.
 */
#include "shell/background_choice.h"

#include <gtest/gtest.h>

#include "test_support.h"

using namespace brisklet;

namespace {

// Draws that always take entry `n`, recording how many files were offered.
struct FixedDraw {
  int pick;
  int* offered;
  int operator()(int n) const {
    *offered = n;
    return pick;
  }
};

}  // namespace

TEST(BackgroundChoice, RandomSkinPicksAmongTheJpgFiles) {
  test::TempRunDir dir;
  const auto skins = dir.path() / "bgskin";
  int offered = 0;

  // No folder, or no .jpg in it: the built-in picture.
  EXPECT_EQ(choose_background("随机皮肤", skins).kind, BackgroundKind::built_in);
  test::write_bytes(skins / "notes.txt", "x");
  test::write_bytes(skins / "c.png", "x");
  // A folder with a picture's extension must not count; it is still there when exactly three files
  // are offered below.
  std::filesystem::create_directories(skins / "folder.jpg");
  EXPECT_EQ(choose_background("随机皮肤", skins).kind, BackgroundKind::built_in);

  // One picture: always that one.
  test::write_bytes(skins / "only.jpg", "x");
  for (int i = 0; i < 5; ++i) {
    auto choice = choose_background("随机皮肤", skins);
    EXPECT_EQ(choice.kind, BackgroundKind::file);
    EXPECT_EQ(choice.file, skins / "only.jpg");
  }

  // Three pictures: the n-th drawn, of three offered.
  test::write_bytes(skins / "a.jpg", "x");
  test::write_bytes(skins / "B.JPG", "x");
  auto third = choose_background("随机皮肤", skins, FixedDraw{3, &offered});
  EXPECT_EQ(offered, 3);
  EXPECT_EQ(third.file, skins / "only.jpg");
  // Capital B (0x42) sorts before small a (0x61), so the order is B.JPG, a.jpg, only.jpg.
  EXPECT_EQ(choose_background("随机皮肤", skins, FixedDraw{1, &offered}).file, skins / "B.JPG");
}

TEST(BackgroundChoice, DefaultSkinAndOtherTexts) {
  test::TempRunDir dir;
  test::write_bytes(dir.path() / "bgskin" / "a.jpg", "x");
  EXPECT_EQ(choose_background("默认皮肤", dir.path() / "bgskin").kind, BackgroundKind::built_in);
  for (const char* mode : {"", "无", "random"})
    EXPECT_EQ(choose_background(mode, dir.path() / "bgskin").kind, BackgroundKind::none) << mode;
}

TEST(BackgroundChoice, DrawIsUniformWithinRange) {
  // Slot 0 stays unused so that n indexes directly; the ASSERTs below stop a draw outside 1 to 3
  // before it can write past the array.
  std::array<int, 4> seen{};
  for (int i = 0; i < 400; ++i) {
    int n = draw_uniform(3);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 3);
    ++seen[n];
  }
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
  EXPECT_GT(seen[3], 0);
}
