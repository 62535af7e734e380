#include "updates/start_refresh.h"

#include <gtest/gtest.h>

#include "launcher_files.h"
#include "net_test_support.h"
#include "update_test_support.h"

using namespace brisklet;

namespace {

using Refresh = bool (*)(const Addresses&, const std::string&, const StartRefreshPrompts&);

// Prompts that note each step and fetch as the Download window does, without it.
struct RecordingPrompts {
  std::vector<std::string> steps;
  StartRefreshPrompts prompts() {
    StartRefreshPrompts p;
    p.fetch_file = [this](const DownloadRequest& request) {
      steps.push_back("fetch " + request.name);
      PassesRequest(request, TransferRequested(request, {}));
    };
    p.set_main_window_enabled = [this](bool enabled) { steps.push_back(enabled ? "unlock" : "lock"); };
    p.tell = [this](const std::string& text) { steps.push_back("tell " + text); };
    return p;
  }
};

class StartRefreshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* from : {"update/archives", "mirror/svn/trunk"})
      for (const char* name : {"natives.zip", "bgskin.zip"}) {
        const std::string archive =
            test::archive_of(scratch.path(), {{".minecraft/natives/lwjgl.so", from}, {"bgskin/1.jpg", from}});
        served.add(std::string(from) + "/" + name, archive);
        served.add(std::string(from) + "/" + name + ".sig", key.sign(archive));
      }
    ASSERT_NE(served.server.start(), 0);
    addresses = addresses_on(served.server.base_url());
  }

  test::TempRunDir scratch;
  test::SigningKey key;
  test::ServedFolder served;
  Addresses addresses;
};

}  // namespace

TEST_F(StartRefreshTest, TheMainWindowIsLockedOnlyAroundAFetchFromTheMirror) {
  struct Case {
    Refresh refresh;
    const char* question;
    std::string answer;  // what the update server says
    std::vector<std::string> steps;
    const char* from;
  };
  const std::string update = served.url("/update/archives/");
  const Case cases[] = {
      {run_natives_refresh,
       "update/briskletnew/natives",
       update + "natives.zip",
       {"fetch 更新natives"},
       "update/archives"},
      {run_skins_refresh, "update/briskletnew/bgskin", update + "bgskin.zip", {"fetch 更新皮肤"}, "update/archives"},
      {run_natives_refresh,
       "update/briskletnew/natives",
       "",
       {"lock", "fetch 更新natives", "unlock"},
       "mirror/svn/trunk"},
      {run_skins_refresh, "update/briskletnew/bgskin", "", {"lock", "fetch 更新皮肤", "unlock"}, "mirror/svn/trunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question + (" " + c.answer));
    test::TempRunDir run_dir;
    served.add(c.question, c.answer);
    RecordingPrompts recorder;
    EXPECT_TRUE(c.refresh(addresses, key.public_hex(), recorder.prompts()));
    EXPECT_EQ(recorder.steps, c.steps);
    const bool natives = c.refresh == run_natives_refresh;
    EXPECT_EQ(test::read_bytes(natives ? natives_dir() / "lwjgl.so" : skin_dir() / "1.jpg"), c.from);
    EXPECT_FALSE(std::filesystem::exists(natives ? skin_dir() : natives_dir()));
    EXPECT_FALSE(std::filesystem::exists(temp_download_file()));
  }
}

TEST_F(StartRefreshTest, NothingIsAskedForAFolderThatIsThereNorUnpackedWithoutItsSignature) {
  test::TempRunDir run_dir;
  std::filesystem::create_directories(natives_dir());
  RecordingPrompts recorder;
  run_natives_refresh(addresses, key.public_hex(), recorder.prompts());
  EXPECT_TRUE(recorder.steps.empty());
  EXPECT_TRUE(served.server.requests().empty());

  test::SigningKey other;
  run_skins_refresh(addresses, other.public_hex(), recorder.prompts());
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"lock", "fetch 更新皮肤", "unlock"}));
  EXPECT_FALSE(std::filesystem::exists(skin_dir()));
  EXPECT_FALSE(std::filesystem::exists(temp_download_file()));
}

// A failing Download window is kept for one server that fails; when the update
// server gives no address and the mirror does not answer for the archive
// either, nothing opens and the caller hears of it.
TEST_F(StartRefreshTest, NeitherServerAnsweringOpensNoWindow) {
  struct Case {
    const char* label;
    std::string answer;  // what the update server says
    bool mirror_has_archive;
    bool mirror_reachable;
    bool reached;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {"update server down, mirror serves", "", true, true, true, {"lock", "fetch 更新natives", "unlock"}},
      {"update server down, mirror lacks the archive", "", false, true, false, {}},
      {"update server down, mirror down", "", true, false, false, {}},
      {"update server names a missing archive",
       served.url("/update/archives/gone.zip"),
       false,
       false,
       true,
       {"fetch 更新natives"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::TempRunDir run_dir;
    served.add("update/briskletnew/natives", c.answer);
    const std::filesystem::path mirror_archive = served.folder.path() / "mirror/svn/trunk/natives.zip";
    const std::string kept = test::read_bytes(mirror_archive);
    if (!c.mirror_has_archive) std::filesystem::remove(mirror_archive);
    Addresses asked = addresses;
    if (!c.mirror_reachable) asked.mirror = "http://127.0.0.1:" + std::to_string(test::closed_port());
    RecordingPrompts recorder;
    EXPECT_EQ(run_natives_refresh(asked, key.public_hex(), recorder.prompts()), c.reached);
    EXPECT_EQ(recorder.steps, c.steps);
    EXPECT_FALSE(std::filesystem::exists(temp_download_file()));
    test::write_bytes(mirror_archive, kept);
  }
}

// What does not land is told, and a folder of which nothing landed is not
// left behind, so the next start fetches it again. A .minecraft linked to
// another disk is followed.
TEST_F(StartRefreshTest, EntriesThatDoNotLandAreTold) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  struct Case {
    const char* label;
    std::function<void(const Path& other_disk)> prepare;
    std::vector<test::Entry> entries;
    std::string told;    // "": nothing
    const char* landed;  // below the other disk, "" for none
  };
  const std::vector<test::Entry> natives = {{".minecraft/natives/lwjgl.so", "native"}};
  const Case cases[] = {
      {"the game folder is a file", [](const Path&) { test::write_bytes(game_dir(), "not a folder"); }, natives,
       "natives没有安装,以下文件无法写入:\n.minecraft/natives/lwjgl.so", ""},
      {"a link entry",
       [](const Path&) {},
       {{".minecraft/natives/lwjgl.so", "native"}, {".minecraft/natives/link.so", "/etc/passwd", 0120777}},
       "natives没有完整安装,以下文件无法写入:\n.minecraft/natives/link.so",
       ""},
      {"the game folder linked to another disk",
       [](const Path& other_disk) { std::filesystem::create_directory_symlink(other_disk, game_dir()); }, natives, "",
       "natives/lwjgl.so"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::TempRunDir other_disk;
    test::TempRunDir run_dir;
    c.prepare(other_disk.path());
    const std::string archive = test::archive_of(scratch.path(), c.entries);
    served.add("update/archives/natives.zip", archive);
    served.add("update/archives/natives.zip.sig", key.sign(archive));
    served.add("update/briskletnew/natives", served.url("/update/archives/natives.zip"));
    RecordingPrompts recorder;
    EXPECT_TRUE(run_natives_refresh(addresses, key.public_hex(), recorder.prompts()));
    std::vector<std::string> steps{"fetch 更新natives"};
    if (!c.told.empty()) steps.push_back("tell " + c.told);
    EXPECT_EQ(recorder.steps, steps);
    if (*c.landed) {
      EXPECT_EQ(test::read_bytes(other_disk.path() / c.landed), "native");
    } else {
      EXPECT_TRUE(std::filesystem::is_empty(other_disk.path()));
    }
  }
}

TEST_F(StartRefreshTest, AFolderOfWhichNothingLandedIsNotLeftBehind) {
  test::TempRunDir run_dir;
  const std::string archive = test::archive_of(scratch.path(), {{"bgskin/sub/../../../x.jpg", "x"}});
  served.add("update/archives/bgskin.zip", archive);
  served.add("update/archives/bgskin.zip.sig", key.sign(archive));
  served.add("update/briskletnew/bgskin", served.url("/update/archives/bgskin.zip"));
  RecordingPrompts recorder;
  EXPECT_TRUE(run_skins_refresh(addresses, key.public_hex(), recorder.prompts()));
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"fetch 更新皮肤", "tell 背景图片没有安装,压缩包里没有要安装的文件"}));
  EXPECT_FALSE(std::filesystem::exists(skin_dir()));
}

TEST(StartRefreshText, TheMessageNamesBothServers) {
  const Addresses addresses = addresses_on("http://servers.example");
  const std::string text = servers_down_text(addresses);
  EXPECT_NE(text.find(addresses.update_server), std::string::npos) << text;
  EXPECT_NE(text.find(addresses.mirror), std::string::npos) << text;
}
