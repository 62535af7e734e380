#include "updates/sound_files.h"

#include <gtest/gtest.h>

#include "net_test_support.h"

using namespace brisklet;

namespace {

const char* index_path = "vendor/Minecraft.Download/indexes/legacy.json";
const std::string hash_a(40, 'a'), hash_b(40, 'b');

// Prompts that note each step; the index is fetched as the Download window does, without it.
struct RecordingPrompts {
  std::vector<std::string> steps;
  bool wanted = true;
  SoundFilePrompts prompts() {
    SoundFilePrompts p;
    p.ask = [this] {
      steps.push_back("ask");
      return wanted;
    };
    p.fetch_file = [this](const DownloadRequest& request) {
      steps.push_back("fetch " + request.name);
      TransferRequested(request, {});
    };
    p.fetch_many = [this](const std::vector<BatchItem>& missing) {
      std::string step = "fetch many";
      for (const BatchItem& item : missing) step += " " + item.name + "@" + item.url;
      steps.push_back(step);
    };
    return p;
  }
};

class SoundFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    served.add(index_path, "{\"objects\": {\"a.ogg\": {\"hash\": \"" + hash_a + "\", \"size\": 1}, \"b.ogg\": {\"hash\": \"" +
                               hash_b + "\", \"size\": 1}}}");
    ASSERT_NE(served.server.start(), 0);
    addresses = addresses_on(served.server.base_url());
  }
  std::vector<std::string> requested() const {
    std::vector<std::string> targets;
    for (const auto& r : served.server.requests()) targets.push_back(r.target);
    return targets;
  }

  test::ServedFolder served;
  test::TempRunDir run_dir;
  Addresses addresses;
};

}  // namespace

TEST_F(SoundFilesTest, AtStartTheAnswerDecidesBetweenTheRefreshAndAnEmptyFolder) {
  RecordingPrompts declined;
  declined.wanted = false;
  sound_files_at_start(addresses, declined.prompts());
  EXPECT_EQ(declined.steps, std::vector<std::string>{"ask"});
  EXPECT_TRUE(std::filesystem::is_directory(assets_dir()));
  EXPECT_TRUE(served.server.requests().empty());

  RecordingPrompts again;
  sound_files_at_start(addresses, again.prompts());
  EXPECT_TRUE(again.steps.empty());  // the folder is there now

  std::filesystem::remove_all(assets_dir());
  RecordingPrompts accepted;
  sound_files_at_start(addresses, accepted.prompts());
  const std::string objects = addresses.asset_objects;
  EXPECT_EQ(accepted.steps, (std::vector<std::string>{"ask", "fetch 声音列表文件",
                                                      "fetch many a.ogg@" + objects + "/aa/" + hash_a + " b.ogg@" +
                                                          objects + "/bb/" + hash_b}));
}

TEST_F(SoundFilesTest, TheNoticeGoesFirstAndAFailedIndexKeepsTheOldOne) {
  RecordingPrompts first;
  refresh_sound_files(addresses, first.prompts());
  EXPECT_EQ(requested(), (std::vector<std::string>{"/update//briskletnew/assets",
                                                   "/vendor/Minecraft.Download/indexes/legacy.json"}));
  std::filesystem::remove(served.folder.path() / index_path);
  RecordingPrompts second;
  refresh_sound_files(addresses, second.prompts());
  EXPECT_EQ(second.steps, first.steps);
  EXPECT_FALSE(std::filesystem::exists(temp_download_file()));
}
