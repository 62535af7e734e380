#include "updates/local_assets.h"

#include <gtest/gtest.h>

#include "sha1_hex.h"
#include "test_support.h"

using namespace brisklet;

using test::abc, test::abc_sha1, test::fox, test::fox_sha1;

TEST(LocalAssets, LocalFilesFillTheOtherPlaceOnlyWhenTheyMatchTheirHash) {
  test::TempRunDir run_dir;
  const std::string empty_sha1 = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
  // By name only: the object store gets a copy.
  test::write_bytes(asset_file("named/only.ogg"), abc);
  // Object only: the by-name places get copies.
  test::write_bytes(asset_object_file(fox_sha1), fox);
  // A by-name file that is not what the index says: it stays the player's, the store gets nothing.
  test::write_bytes(asset_file("changed.ogg"), "my own sound");
  // A damaged object and no by-name file: fetched.
  test::write_bytes(asset_object_file(empty_sha1), "damaged");
  const std::vector<AssetObject> entries = {
      {"named/only.ogg", abc_sha1}, {"fox/one.ogg", fox_sha1},
      {"fox/two.ogg", fox_sha1},    {"changed.ogg", "1111111111111111111111111111111111111111"},
      {"empty/a.ogg", empty_sha1},  {"new/one.ogg", "2222222222222222222222222222222222222222"}};

  const std::vector<AssetObject> to_fetch = place_local_assets(entries);

  EXPECT_EQ(test::read_bytes(asset_object_file(abc_sha1)), abc);
  EXPECT_EQ(test::read_bytes(asset_file("fox/one.ogg")), fox);
  EXPECT_EQ(test::read_bytes(asset_file("fox/two.ogg")), fox);
  EXPECT_FALSE(std::filesystem::exists(asset_object_file("1111111111111111111111111111111111111111")));
  EXPECT_EQ(test::read_bytes(asset_file("changed.ogg")), "my own sound");
  ASSERT_EQ(to_fetch.size(), 2u);
  EXPECT_EQ(to_fetch[0].name, "empty/a.ogg");
  EXPECT_EQ(to_fetch[1].name, "new/one.ogg");
  // A second pass has nothing left to copy and the same two to fetch.
  EXPECT_EQ(place_local_assets(entries).size(), 2u);
}
