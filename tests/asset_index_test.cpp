/*
 * Feeds parse_asset_index a real legacy index, a written one that mixes good and bad members, and
 * texts that hold no index, then checks the `readable` flag and the `objects` list. Failures come
 * at two levels: text broken as a whole makes the index unreadable, while a bad member is dropped
 * and its neighbours stay. A readable index may therefore have an empty list.
 */
#include "downloads/asset_index.h"

#include <gtest/gtest.h>

#include <set>

#include "sha1_hex.h"
#include "test_support.h"
#include "fixture_files.h"

using namespace brisklet;

namespace {

using test::abc, test::abc_sha1, test::fox, test::fox_sha1;

// Both texts are pasted in unescaped, so a backslash must arrive already escaped for JSON:
// "C:\\\\evil.ogg" in C++ is C:\\evil.ogg in the JSON and C:\evil.ogg once parsed.
std::string member(const std::string& name, const std::string& hash) {
  return "\"" + name + "\": {\"hash\": \"" + hash + "\", \"size\": 3}";
}

}  // namespace

TEST(AssetIndex, TheRealLegacyIndexComesBackWithItsNamesInOrder) {
  const AssetIndex index = parse_asset_index(test::vendor_fixture("legacy.json"));
  ASSERT_TRUE(index.readable);
  ASSERT_EQ(index.objects.size(), 1120u);
  EXPECT_EQ(index.objects.front().name, "READ_ME_I_AM_VERY_IMPORTANT.txt");
  EXPECT_EQ(index.objects.front().hash, "0d000710b71ca9aafabd8f587768431d0b560b32");
  EXPECT_EQ(index.objects.back().name, "sounds/tile/piston/out.ogg");
  std::set<std::string> hashes;
  for (const AssetObject& e : index.objects) {
    hashes.insert(e.hash);
    if (e.name == "sounds/mob/cat/meow1.ogg" || e.name == "sound/mob/cat/meow1.ogg") {
      EXPECT_EQ(e.hash, "5fdf1bd80b204245af760042d2e546d87666e288");
    }
  }
  // 1120 names share 596 hashes, so entries with a repeated hash must stay separate.
  EXPECT_EQ(hashes.size(), 596u);
}

TEST(AssetIndex, NamesAreTakenAsWrittenAndUnsafeMembersAreSkipped) {
  // Only the first three of fourteen members survive. The others have names that climb with ".."
  // or start at a root or drive, under either slash, hashes that are too short, not hex or a path,
  // or no hash string directly inside the member's own object.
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
  const AssetIndex index = parse_asset_index(text);
  ASSERT_TRUE(index.readable);
  ASSERT_EQ(index.objects.size(), 3u);
  EXPECT_EQ(index.objects[0].name, "a_.ogg");
  EXPECT_EQ(index.objects[0].hash, abc_sha1);
  EXPECT_EQ(index.objects[0].size, 3);
  EXPECT_TRUE(index.is_virtual);
  EXPECT_EQ(index.objects[1].name, "music/calm 1-b.ogg");
  EXPECT_EQ(index.objects[1].hash, fox_sha1);
  EXPECT_EQ(index.objects[2].name, "lang/en_US.lang");
  EXPECT_EQ(index.objects[2].hash, abc_sha1);  // lower case, as the object store names it
}

TEST(AssetIndex, TextThatIsNoIndexGivesNothing) {
  // The fifth text breaks off inside a hash; the last holds the byte 0xFF, which valid UTF-8 never
  // contains.
  for (const char* text : {"", "not json", "[]", "\"objects\"", "{\"objects\": {\"a.ogg\": {\"hash\": \"",
                           "{\"objects\": {}} trailing", "{\"objects\": {\"a\xff.ogg\": {}}}"})
    EXPECT_FALSE(parse_asset_index(text).readable) << text;
  // An object at the top is enough to be readable; a map under another key than "objects" is not
  // taken instead.
  for (const char* text : {"{}", "{\"objects\": []}", "{\"objects\": 5, \"other\": {\"a.ogg\": {}}}"}) {
    const AssetIndex index = parse_asset_index(text);
    ASSERT_TRUE(index.readable) << text;
    EXPECT_TRUE(index.objects.empty()) << text;
  }
}

