/*
 * Follows an asset index from its JSON text to files on disk. read_asset_index parses it,
 * objects_to_fetch compares its objects with the object folder and returns the downloads still
 * needed, and place_by_name_copies puts objects under their own names where the index asks for
 * that. The two digests belong to known short strings, so a test can write an object by hand that
 * passes the digest check, or one that fails it. The last test covers the note that an index has
 * been found complete.
 */
#include "launch/version_assets.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "launch/digest_stamps.h"
#include "platform/path_text.h"
#include "test_support.h"
#include "fixture_files.h"

using namespace brisklet;

namespace {

const std::string hash_a = "7e240de74fb1ed08fa08d38063f6a6a91462a815";  // of "aaa"
const std::string hash_b = "9a900f538965a426994e1e90600920aff0b4e8d2";  // of "bb"

class VersionAssetsTest : public ::testing::Test {
 protected:
  // Writes to the same file on each call, so a test reads one index into memory before it writes
  // the next.
  Path index_file(const std::string& json) {
    test::write_bytes(asset_index_file("t"), json);
    return asset_index_file("t");
  }
  test::TempRunDir run_dir;
  Addresses addresses = addresses_on("http://127.0.0.1:9");
};

}  // namespace

TEST_F(VersionAssetsTest, TheRealIndexIsReadWhole) {
  AssetIndex index = read_asset_index(test::vendor_fixture_path("assets-index-1.12.json"));
  ASSERT_TRUE(index.readable);
  EXPECT_FALSE(index.is_virtual);
  EXPECT_EQ(index.objects.size(), 1305u);
  // The count alone would not notice a size that was misread; the sum over the 1305 objects does.
  int64_t total = 0;
  for (const AssetObject& o : index.objects) total += o.size;
  EXPECT_EQ(total, 129336389);
  EXPECT_TRUE(read_asset_index(test::vendor_fixture_path("legacy.json")).is_virtual);
}

TEST_F(VersionAssetsTest, EachMissingOrDamagedObjectOnceAndHostileEntriesLeftOut) {
  AssetIndex index = read_asset_index(index_file(R"({"objects":{
    "sounds/a.ogg":{"hash":")" + hash_a + R"(","size":3},
    "sound/a.ogg":{"hash":")" + hash_a + R"(","size":3},
    "b.txt":{"hash":")" + hash_b + R"(","size":2},
    "../../../escape":{"hash":")" + hash_b + R"(","size":2},
    "bad-hash":{"hash":"../../x","size":1},
    "no-hash":{"size":1}}})"));
  // Six entries, three kept: the two sound names and b.txt. The name that climbs out with .., the
  // hash that is no digest and the entry without a hash are dropped while reading, since names and
  // hashes later become parts of file paths.
  EXPECT_EQ(index.objects.size(), 3u);
  test::write_bytes(asset_object_file(hash_b), "bb");
  std::vector<BatchItem> fetch = objects_to_fetch(index, "t", addresses);
  // The three kept entries have two distinct hashes, and the object of hash_b is already on disk,
  // which leaves one download.
  ASSERT_EQ(fetch.size(), 1u);
  EXPECT_EQ(fetch[0].target, run_dir.path() / ".minecraft/assets/objects/7e" / hash_a);
  // On disk and on the server alike, an object lies in a folder named by the first two digits of
  // its hash, here 7e.
  EXPECT_EQ(fetch[0].url, addresses.asset_objects + "/7e/" + hash_a);
  EXPECT_EQ(fetch[0].sha1s, std::vector<std::string>{hash_a});

  // Ten bytes where the index says 3, so the size gives it away. The abc below has the right 3
  // bytes, and it takes the digest to refuse it.
  test::write_bytes(asset_object_file(hash_a), "wrong size");
  EXPECT_EQ(objects_to_fetch(index, "t", addresses).size(), 1u);
  test::write_bytes(asset_object_file(hash_a), "abc");  // its size, not its bytes
  EXPECT_EQ(objects_to_fetch(index, "t", addresses).size(), 1u);
  test::write_bytes(asset_object_file(hash_a), "aaa");
  EXPECT_TRUE(objects_to_fetch(index, "t", addresses).empty());
  EXPECT_EQ(read_digest_stamps(asset_digest_stamps("t")).size(), 2u);  // read once, remembered beside the index

  // An array at the top level and an absent file are both reported as unreadable, so a caller can
  // tell them from an index that has nothing to fetch.
  EXPECT_FALSE(read_asset_index(index_file("[1,2]")).readable);
  EXPECT_FALSE(read_asset_index(asset_index_file("absent")).readable);
}

TEST_F(VersionAssetsTest, ByNameCopiesGoWhereTheIndexSays) {
  test::write_bytes(asset_object_file(hash_a), "aaa");
  const std::string objects = R"("objects":{"sounds/a.ogg":{"hash":")" + hash_a + R"(","size":3}})";
  const Path game = run_dir.path() / "game";

  AssetIndex plain = read_asset_index(index_file("{" + objects + "}"));
  // No value means that no place was left unfilled. An index with neither flag asks for no copies,
  // and the by-name folder is not even created.
  EXPECT_EQ(place_by_name_copies(plain, "t", game), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(virtual_assets_dir("t")));

  AssetIndex virtual_index = read_asset_index(index_file(R"({"virtual":true,)" + objects + "}"));
  EXPECT_EQ(place_by_name_copies(virtual_index, "t", game), std::nullopt);
  EXPECT_EQ(test::read_bytes(virtual_assets_dir("t") / "sounds/a.ogg"), "aaa");

  AssetIndex resources = read_asset_index(index_file(R"({"map_to_resources":true,)" + objects + "}"));
  EXPECT_EQ(place_by_name_copies(resources, "t", game), std::nullopt);
  EXPECT_EQ(test::read_bytes(game / "resources/sounds/a.ogg"), "aaa");

  std::filesystem::remove(asset_object_file(hash_a));
  std::filesystem::remove(game / "resources/sounds/a.ogg");
  // With the object and its copy both gone there is nothing to fill the place from, and the result
  // names that place.
  EXPECT_EQ(place_by_name_copies(resources, "t", game), game / "resources/sounds/a.ogg");
}

TEST_F(VersionAssetsTest, ABlockedByNamePlaceIsNamedAndTheOthersAreStillFilled) {
  test::write_bytes(asset_object_file(hash_a), "aaa");
  test::write_bytes(asset_object_file(hash_b), "bb");
  const Path game = run_dir.path() / "game";
  // The blocked entry comes first, both as written and in sorted order, so a filled free.ogg shows
  // that copying goes on after a failure.
  const AssetIndex index = read_asset_index(index_file(R"({"virtual":true,"objects":{
    "a/b/blocked.ogg":{"hash":")" + hash_a + R"(","size":3},
    "free.ogg":{"hash":")" + hash_b + R"(","size":2}}})"));
  const Path place = virtual_assets_dir("t") / "a/b/blocked.ogg";
  struct Case {
    const char* what;
    Path blocker;
    bool is_folder;
  };
  const Case cases[] = {
      {"a folder at the place", place, true},
      {"a folder holding a file at the place", place / "x", false},
      {"a file where its folder belongs", place.parent_path(), false},
  };
  for (const Case& c : cases) {
    // Without this, free.ogg from the case before would satisfy the check below.
    std::filesystem::remove_all(virtual_assets_dir("t"));
    if (c.is_folder)
      std::filesystem::create_directories(c.blocker);
    else
      test::write_bytes(c.blocker, "the player's");
    EXPECT_EQ(place_by_name_copies(index, "t", game), place) << c.what;
    EXPECT_EQ(test::read_bytes(virtual_assets_dir("t") / "free.ogg"), "bb") << c.what;
    // A blocked place is reported, not cleared: the file in the way keeps its bytes. The folder
    // case has no such file to read.
    if (!c.is_folder) {
      EXPECT_EQ(test::read_bytes(c.blocker), "the player's") << c.what;
    }
  }
  EXPECT_EQ(blocked_place_text(place), "资源文件无法放到" + utf8_of_path(path_from_utf8(".minecraft/assets/virtual/t/a/b/blocked.ogg")) +
                                         ",此位置被占用或无法写入");
}

TEST_F(VersionAssetsTest, CompletenessIsRememberedPerIndexDigest) {
  // Here the hashes stand for digests of the index itself. The mark belongs to the index name and
  // its digest together, so one made for hash_a does not count for hash_b under the same name.
  EXPECT_FALSE(assets_known_complete("t", hash_a));
  mark_assets_complete("t", hash_a);
  EXPECT_TRUE(assets_known_complete("t", hash_a));
  EXPECT_FALSE(assets_known_complete("t", hash_b));  // a new revision of the index is scanned again
  EXPECT_FALSE(assets_known_complete("t", ""));
}
