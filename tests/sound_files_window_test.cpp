#include "updates/sound_files_window.h"

#include <gtest/gtest.h>

#include <map>

#include "downloads/batch_window.h"
#include "net_test_support.h"
#include "sha1_hex.h"
#include "window_test_support.h"

using namespace brisklet;

namespace {

using test::sha1_hex;

const char* index_path = "vendor/Minecraft.Download/indexes/legacy.json";

class SoundFilesWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(served.server.start(), 0);
    addresses = addresses_on(served.server.base_url());
    tk::driver::script_message_boxes({});
  }
  void TearDown() override { tk::driver::reset(); }

  // Serves the object of `content` and returns its hash.
  std::string serve_object(const std::string& content) {
    const std::string hash = sha1_hex(content);
    served.add("assets/" + hash.substr(0, 2) + "/" + hash, content);
    return hash;
  }
  static std::string index_of(const std::vector<std::pair<std::string, std::string>>& members) {
    std::string text = "{\"virtual\": true, \"objects\": {";
    for (const auto& [name, hash] : members)
      text += (text.back() == '{' ? "" : ", ") + ("\"" + name + "\": {\"hash\": \"" + hash + "\"}");
    return text + "}}";
  }
  // How often each path was asked for.
  std::map<std::string, int> requested() const {
    std::map<std::string, int> count;
    for (const auto& r : served.server.requests()) ++count[r.target];
    return count;
  }
  static std::string object_target(const std::string& hash) { return "/assets/" + hash.substr(0, 2) + "/" + hash; }

  test::ServedFolder served;
  test::TempRunDir run_dir;
  Addresses addresses;
};

}  // namespace

TEST_F(SoundFilesWindowTest, EachObjectIsFetchedOnceAndPlacedUnderEveryName) {
  const std::string meow = serve_object("meow"), calm = serve_object(test::random_bytes(100000)),
                    lang = serve_object("zh_CN"), step = serve_object("step");
  served.add(index_path, index_of({{"sounds/mob/cat/meow1.ogg", meow},
                                   {"sound/mob/cat/meow1.ogg", meow},
                                   {"a_.ogg", meow},
                                   {"music/calm 1-b.ogg", calm},
                                   {"lang/zh_CN.lang", lang},
                                   {"sound/step/grass1.ogg", step}}));
  test::write_bytes(asset_file("lang/zh_CN.lang"), "zh_CN");  // by name, without its object
  test::write_bytes(asset_object_file(step), "step");         // the object, without its by-name file

  RefreshSoundFiles(0, addresses);

  for (const char* name : {"sounds/mob/cat/meow1.ogg", "sound/mob/cat/meow1.ogg", "a_.ogg"})
    EXPECT_EQ(test::read_bytes(asset_file(name)), "meow") << name;
  EXPECT_EQ(test::read_bytes(asset_object_file(meow)), "meow");
  EXPECT_EQ(sha1_hex(test::read_bytes(asset_file("music/calm 1-b.ogg"))), calm);
  EXPECT_EQ(sha1_hex(test::read_bytes(asset_object_file(calm))), calm);
  EXPECT_EQ(test::read_bytes(asset_object_file(lang)), "zh_CN");
  EXPECT_EQ(test::read_bytes(asset_file("sound/step/grass1.ogg")), "step");
  auto count = requested();
  EXPECT_EQ(count["/update//briskletnew/assets"], 1);
  EXPECT_EQ(count["/" + std::string(index_path)], 1);
  EXPECT_EQ(count[object_target(meow)], 1);
  EXPECT_EQ(count[object_target(calm)], 1);
  EXPECT_EQ(count[object_target(lang)], 0);
  EXPECT_EQ(count[object_target(step)], 0);
  EXPECT_TRUE(tk::driver::shown_message_boxes().empty());
  EXPECT_TRUE(tk::driver::open_windows().empty());
  for (const auto& e : std::filesystem::recursive_directory_iterator(run_dir.path()))
    EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << e.path();
  EXPECT_EQ(test::read_bytes(asset_index_file("legacy")), test::read_bytes(served.folder.path() / index_path));
}

TEST_F(SoundFilesWindowTest, WrongDigestsAndUnsafeMembersNeverLand) {
  const std::string wrong = sha1_hex("what the index promised");
  served.add("assets/" + wrong.substr(0, 2) + "/" + wrong, "something else");
  const std::string evil = serve_object("evil");
  served.add(index_path, index_of({{"bad.ogg", wrong},
                                   {"also/bad.ogg", wrong},
                                   {"../evil.ogg", evil},
                                   {"/abs/evil.ogg", evil},
                                   {"a/../../evil.ogg", evil},
                                   {"short.ogg", "e1"}}));

  RefreshSoundFiles(0, addresses);

  EXPECT_FALSE(std::filesystem::exists(asset_file("bad.ogg")));
  EXPECT_FALSE(std::filesystem::exists(asset_object_file(wrong)));
  EXPECT_FALSE(std::filesystem::exists(game_dir() / "evil.ogg"));
  EXPECT_FALSE(std::filesystem::exists(run_dir.path() / "evil.ogg"));
  auto count = requested();
  EXPECT_EQ(count[object_target(wrong)], 1);  // a wrong digest is not worth another try
  EXPECT_EQ(count[object_target(evil)], 0);
  auto boxes = tk::driver::shown_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, failure_list_title);
  EXPECT_EQ(boxes[0].text, std::string(failure_list_intro) + "bad.ogg\r\nalso/bad.ogg\r\n");
  EXPECT_EQ(boxes[0].buttons, std::vector<std::string>{"确认"});
}

TEST_F(SoundFilesWindowTest, AnIndexThatCannotBeFetchedLeavesTheOldOneToWalk) {
  const std::string meow = serve_object("meow");
  const std::string old_index = index_of({{"old/meow.ogg", meow}});
  struct Case {
    const char* served_index;  // nullptr: the server has none
    bool old_index_here;
    const char* placed;  // the asset that ends up here, or nullptr
  };
  const Case cases[] = {
      {nullptr, true, "old/meow.ogg"},
      {"<html>not an index</html>", true, "old/meow.ogg"},
      {nullptr, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.served_index ? c.served_index : "no index served");
    test::TempRunDir fresh;
    std::filesystem::remove(served.folder.path() / index_path);
    if (c.served_index) served.add(index_path, c.served_index);
    if (c.old_index_here) test::write_bytes(asset_index_file("legacy"), old_index);
    std::vector<std::string> shown;
    for (int i = 0; i < 2; ++i)
      tk::driver::when_shown("更新资源", [&](tk::WindowId w) {
        shown.push_back(tk::driver::find_control(w, "资源更新慢?点击进入网页手动下载") ? "batch" : "download");
      });
    test::FailedDownloadCloser player;

    RefreshSoundFiles(0, addresses);

    EXPECT_EQ(shown, (std::vector<std::string>{"download", "batch"}));
    EXPECT_EQ(player.closed(), c.served_index ? 0 : 1);
    if (c.old_index_here) {
      EXPECT_EQ(test::read_bytes(asset_index_file("legacy")), old_index);
    }
    if (c.placed) {
      EXPECT_EQ(test::read_bytes(asset_file(c.placed)), "meow");
    }
    EXPECT_FALSE(std::filesystem::exists(temp_download_file()));
    EXPECT_TRUE(tk::driver::open_windows().empty());
  }
  EXPECT_TRUE(tk::driver::shown_message_boxes().empty());
}

TEST_F(SoundFilesWindowTest, TheStartQuestionIsAskedOnlyWithoutTheAssetsFolder) {
  const std::string meow = serve_object("meow");
  served.add(index_path, index_of({{"meow.ogg", meow}}));
  struct Case {
    bool folder_here;
    tk::Answer answer;
    bool refreshed;
  };
  const Case cases[] = {
      {true, tk::Answer::ok, false}, {false, tk::Answer::cancel, false}, {false, tk::Answer::ok, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.folder_here) + "/" + std::to_string(int(c.answer)));
    test::TempRunDir fresh;
    if (c.folder_here) std::filesystem::create_directories(assets_dir());
    served.server.clear_requests();
    tk::driver::reset();
    tk::driver::script_message_boxes({c.answer});

    CheckSoundFilesAtStart(0, addresses);

    auto boxes = tk::driver::shown_message_boxes();
    ASSERT_EQ(boxes.size(), c.folder_here ? 0u : 1u);
    if (!c.folder_here) {
      EXPECT_EQ(boxes[0].title, "资源检查");
      EXPECT_EQ(boxes[0].text, "没有发现新版本的声音文件(.minecraft\\assets\\,是否更新?)");
      EXPECT_EQ(boxes[0].buttons, (std::vector<std::string>{"立即更新", "不更新"}));
    }
    EXPECT_TRUE(std::filesystem::is_directory(assets_dir()));
    EXPECT_EQ(std::filesystem::exists(asset_file("meow.ogg")), c.refreshed);
    EXPECT_EQ(served.server.requests().empty(), !c.refreshed);
  }
}
