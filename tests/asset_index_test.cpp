#include "updates/asset_index.h"

#include <gtest/gtest.h>

#include <set>

#include "test_support.h"
#include "fixture_files.h"

using namespace brisklet;

namespace {

// Contents with well-known SHA-1 digests.
const std::string abc = "abc";
const std::string abc_sha1 = "a9993e364706816aba3e25717850c26c9cd0d89d";
const std::string fox = "The quick brown fox jumps over the lazy dog";
const std::string fox_sha1 = "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12";

std::string member(const std::string& name, const std::string& hash) {
  return "\"" + name + "\": {\"hash\": \"" + hash + "\", \"size\": 3}";
}

}  // namespace

TEST(AssetIndex, TheRealLegacyIndexComesBackWithItsNamesInOrder) {
  auto entries = read_asset_index(test::vendor_fixture("legacy.json"));
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 1120u);
  EXPECT_EQ(entries->front().name, "READ_ME_I_AM_VERY_IMPORTANT.txt");
  EXPECT_EQ(entries->front().hash, "0d000710b71ca9aafabd8f587768431d0b560b32");
  EXPECT_EQ(entries->back().name, "sounds/tile/piston/out.ogg");
  std::set<std::string> hashes;
  for (const AssetEntry& e : *entries) {
    hashes.insert(e.hash);
    if (e.name == "sounds/mob/cat/meow1.ogg" || e.name == "sound/mob/cat/meow1.ogg") {
      EXPECT_EQ(e.hash, "5fdf1bd80b204245af760042d2e546d87666e288");
    }
  }
  EXPECT_EQ(hashes.size(), 596u);
}

TEST(AssetIndex, NamesAreTakenAsWrittenAndUnsafeMembersAreSkipped) {
  const std::string text = "{\"virtual\": true, \"objects\": {" + member("a_.ogg", abc_sha1) + ", " +
                           member("music/calm 1-b.ogg", fox_sha1) + ", " +
                           member("lang/en_US.lang", "A9993E364706816ABA3E25717850C26C9CD0D89D") + ", " +
                           member("../evil.ogg", abc_sha1) + ", " + member("/abs.ogg", abc_sha1) + ", " +
                           member("C:\\\\evil.ogg", abc_sha1) + ", " + member("a/../../b.ogg", abc_sha1) + ", " +
                           member("a\\\\..\\\\b.ogg", abc_sha1) + ", " + member("short.ogg", "abc") + ", " +
                           member("nothex.ogg", std::string(40, 'g')) + ", " +
                           member("slash.ogg", "a9/../../../../../../../../../../../../../x") + ", " +
                           "\"number.ogg\": {\"hash\": 5}, \"nested.ogg\": {\"x\": {\"hash\": \"" + abc_sha1 +
                           "\"}}, \"plain.ogg\": \"" + abc_sha1 + "\"}}";
  auto entries = read_asset_index(text);
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 3u);
  EXPECT_EQ((*entries)[0].name, "a_.ogg");
  EXPECT_EQ((*entries)[0].hash, abc_sha1);
  EXPECT_EQ((*entries)[1].name, "music/calm 1-b.ogg");
  EXPECT_EQ((*entries)[1].hash, fox_sha1);
  EXPECT_EQ((*entries)[2].name, "lang/en_US.lang");
  EXPECT_EQ((*entries)[2].hash, abc_sha1);  // lower case, as the object store names it
}

TEST(AssetIndex, TextThatIsNoIndexGivesNothing) {
  for (const char* text : {"", "not json", "[]", "\"objects\"", "{\"objects\": {\"a.ogg\": {\"hash\": \"",
                           "{\"objects\": {}} trailing", "{\"objects\": {\"a\xff.ogg\": {}}}"})
    EXPECT_FALSE(read_asset_index(text).has_value()) << text;
  for (const char* text : {"{}", "{\"objects\": []}", "{\"objects\": 5, \"other\": {\"a.ogg\": {}}}"}) {
    auto entries = read_asset_index(text);
    ASSERT_TRUE(entries.has_value()) << text;
    EXPECT_TRUE(entries->empty()) << text;
  }
}

TEST(AssetIndex, LocalFilesFillTheOtherPlaceOnlyWhenTheyMatchTheirHash) {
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
  const std::vector<AssetEntry> entries = {
      {"named/only.ogg", abc_sha1}, {"fox/one.ogg", fox_sha1},
      {"fox/two.ogg", fox_sha1},    {"changed.ogg", "1111111111111111111111111111111111111111"},
      {"empty/a.ogg", empty_sha1},  {"new/one.ogg", "2222222222222222222222222222222222222222"}};

  const std::vector<AssetEntry> to_fetch = place_local_assets(entries);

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
