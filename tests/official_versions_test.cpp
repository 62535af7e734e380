#include "updates/official_versions.h"

#include <gtest/gtest.h>

#include "downloads/transfer.h"
#include "net_test_support.h"

using namespace brisklet;
namespace fs = std::filesystem;

TEST(OfficialList, ReleasesComeFirstThenSnapshotsAndOtherKindsAreLeftOut) {
  const auto list = parse_official_list(test::read_bytes(FIXTURES_DIR "/vendor/versions.json"));
  ASSERT_TRUE(list);
  // The vendor's list of 2015: 34 releases, 21 snapshots, 60 old alpha and beta versions; a snapshot comes first.
  ASSERT_EQ(list->size(), 55u);
  EXPECT_EQ((*list)[0].id, "1.8.9");
  EXPECT_EQ((*list)[0].kind_label, "正式版");
  EXPECT_EQ((*list)[0].release_time, "2015-12-03T09:24:39+00:00");
  EXPECT_EQ((*list)[33].id, "1.0");
  EXPECT_EQ((*list)[34].id, "15w51b");
  EXPECT_EQ((*list)[34].kind_label, "快照预览版");
  EXPECT_EQ((*list)[54].id, "15w31c");
  for (const OfficialVersion& v : *list) EXPECT_FALSE(v.id.starts_with("a1.") || v.id.starts_with("b1.")) << v.id;
}

TEST(OfficialList, KindsAreComparedExactly) {
  const auto list = parse_official_list(R"({"versions": [
    {"id": "s1", "type": "snapshot", "releaseTime": "t1"},
    {"id": "r1", "type": "release", "releaseTime": "t2"},
    {"id": "x", "type": "Release", "releaseTime": "t3"},
    {"id": "s2", "type": "snapshot", "releaseTime": "t4"},
    {"id": "r2", "type": "release"}]})");
  ASSERT_TRUE(list);
  std::vector<std::string> shown;
  for (const OfficialVersion& v : *list) shown.push_back(v.id + "/" + v.release_time);
  EXPECT_EQ(shown, (std::vector<std::string>{"r1/t2", "r2/", "s1/t1", "s2/t4"}));
}

TEST(OfficialList, AnAnswerWithoutReleaseTimeFailsAndABrokenOneIsEmpty) {
  EXPECT_FALSE(parse_official_list(""));
  EXPECT_FALSE(parse_official_list("<html>502 Bad Gateway</html>"));
  EXPECT_FALSE(parse_official_list(std::string("{\"versions\":[]}\0releaseTime", 27)));  // the text ends at a zero byte
  for (const char* broken : {"{\"releaseTime\": cut off", "{\"releaseTime\": \"\"}", "[\"releaseTime\"]"}) {
    const auto list = parse_official_list(broken);
    ASSERT_TRUE(list) << broken;
    EXPECT_TRUE(list->empty()) << broken;
  }
}

namespace {

class OfficialInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    served.add("vendor/Minecraft.Download/versions/1.7.10/1.7.10.jar", "jar bytes");
    served.add("vendor/Minecraft.Download/versions/1.7.10/1.7.10.json", "{\"id\": \"1.7.10\"}");
    ASSERT_NE(served.server.start(), 0);
    addresses = addresses_on(served.server.base_url());
  }
  void install(const std::string& id) {
    install_official_version(id, "正式版", addresses, [this](const DownloadRequest& request) {
      fetched.push_back(request.name + " " + request.url.substr(served.server.base_url().size()));
      TransferToFile(request.url, request.target);
    });
  }

  test::ServedFolder served;
  test::TempRunDir run_dir;
  Addresses addresses;
  std::vector<std::string> fetched;
};

}  // namespace

TEST_F(OfficialInstall, FetchesTheJarThenTheManifestIntoTheVersionFolder) {
  install("1.7.10");
  EXPECT_EQ(fetched,
            (std::vector<std::string>{"1.7.10[正式版] /vendor/Minecraft.Download/versions/1.7.10/1.7.10.jar",
                                      "1.7.10[正式版] /vendor/Minecraft.Download/versions/1.7.10/1.7.10.json"}));
  EXPECT_EQ(test::read_bytes(version_jar("1.7.10")), "jar bytes");
  EXPECT_EQ(test::read_bytes(version_manifest("1.7.10")), "{\"id\": \"1.7.10\"}");
}

TEST_F(OfficialInstall, IdsThatAreNoPlainFolderNameInstallNothing) {
  for (const char* id : {"../1.7.10", "a/b", "a\\b", "..", "1..2", "", ".", "/tmp"}) install(id);
  EXPECT_TRUE(fetched.empty());
  EXPECT_FALSE(fs::exists(game_dir()));
}
