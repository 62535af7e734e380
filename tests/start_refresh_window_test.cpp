#include "updates/start_refresh_window.h"

#include <gtest/gtest.h>

#include "base/settings_store.h"
#include "launcher_files.h"
#include "net_test_support.h"
#include "shell/entry_points_window.h"
#include "shell/startup_window.h"
#include "update_test_support.h"
#include "window_test_support.h"

using namespace brisklet;

namespace {

using Refresh = bool (*)(tk::WindowId, const Addresses&, const std::string&);

// What one refresh showed: whether its Download window opened, its file
// label, whether the main window took input meanwhile, and what the window
// said of a failure (the player then closed it), and the messages shown after.
struct Seen {
  bool shown = false;
  std::string label;
  bool main_enabled = false;
  std::vector<std::string> failures;
  std::vector<std::string> told;
};

class StartRefreshWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* from : {"update/archives", "mirror/svn/trunk"}) {
      publish(std::string(from) + "/natives.zip", {{".minecraft/natives/lwjgl.so", from}});
      publish(std::string(from) + "/bgskin.zip", {{"bgskin/1.jpg", from}, {"bgskin/2.jpg", from}});
    }
    ASSERT_NE(served.server.start(), 0);
    addresses = addresses_on(served.server.base_url());
    main = tk::create_window(0, "Brisklet", 300, 200);
    tk::show_window(main);
  }
  void TearDown() override {
    tk::close_window(main);
    tk::driver::reset();
  }

  // Serves an archive of the entries with its signature beside it.
  void publish(const std::string& name, const std::vector<test::Entry>& entries) {
    const std::string archive = test::archive_of(scratch.path(), entries);
    served.add(name, archive);
    served.add(name + ".sig", key.sign(archive));
  }

  Seen run(Refresh refresh) {
    Seen seen;
    tk::driver::when_shown("更新资源", [&](tk::WindowId w) {
      seen.shown = true;
      for (tk::ControlId c : tk::driver::controls(w))
        if (tk::text(c).rfind("更新文件:", 0) == 0) seen.label = tk::text(c);
      seen.main_enabled = tk::is_window_enabled(main);
    });
    test::FailedDownloadCloser player;
    tk::driver::script_message_boxes({});
    const size_t shown_before = tk::driver::shown_message_boxes().size();
    refresh(main, addresses, key.public_hex());
    seen.failures = player.said();
    const std::vector<tk::driver::ShownMessageBox> boxes = tk::driver::shown_message_boxes();
    for (size_t i = shown_before; i < boxes.size(); ++i) seen.told.push_back(boxes[i].text);
    return seen;
  }

  test::TempRunDir scratch;
  test::SigningKey key;
  test::ServedFolder served;
  Addresses addresses;
  tk::WindowId main = 0;
};

}  // namespace

TEST_F(StartRefreshWindowTest, TheAnsweredAddressIsUsedAndAnythingElseFallsBackToTheMirror) {
  struct Case {
    Refresh refresh;
    const char* question;  // the file that answers it, below the served folder
    std::string answer;    // what the update server says; "-": it has no answer (an error page)
    const char* from;      // where the archive came from
  };
  const std::string update = served.url("/update/archives/");
  const Case cases[] = {
      {refresh_natives, "update/briskletnew/natives", update + "natives.zip\r\n", "update/archives"},
      {refresh_skins, "update/briskletnew/bgskin", update + "bgskin.zip", "update/archives"},
      {refresh_natives, "update/briskletnew/natives", "", "mirror/svn/trunk"},
      {refresh_skins, "update/briskletnew/bgskin", "-", "mirror/svn/trunk"},
      {refresh_natives, "update/briskletnew/natives",
       "file://" + served.folder.path().string() + "/update/archives/natives.zip", "mirror/svn/trunk"},
      {refresh_skins, "update/briskletnew/bgskin", "ftp://127.0.0.1/update/archives/bgskin.zip", "mirror/svn/trunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    test::TempRunDir run_dir;
    std::filesystem::remove(served.folder.path() / c.question);
    if (c.answer != "-") served.add(c.question, c.answer);
    served.server.clear_requests();

    const Seen seen = run(c.refresh);

    const bool natives = c.refresh == refresh_natives;
    const Path unpacked = natives ? natives_dir() / "lwjgl.so" : skin_dir() / "2.jpg";
    EXPECT_EQ(test::read_bytes(unpacked), c.from);
    EXPECT_FALSE(std::filesystem::exists(temp_download_file()));
    EXPECT_TRUE(seen.failures.empty());
    EXPECT_EQ(seen.label, natives ? "更新文件:更新natives" : "更新文件:更新皮肤");
    const bool mirror = std::string(c.from).starts_with("mirror");
    EXPECT_EQ(seen.main_enabled, !mirror);
    EXPECT_TRUE(tk::is_window_enabled(main));
    auto requests = served.server.requests();
    // The question, (whether the mirror answers for the archive,) the archive, its signature.
    ASSERT_EQ(requests.size(), mirror ? 4u : 3u);
    EXPECT_EQ(requests[0].target, natives ? "/update//briskletnew/natives" : "/update//briskletnew/bgskin");
    EXPECT_EQ(requests.back().target, requests[requests.size() - 2].target + ".sig");
  }
}

TEST_F(StartRefreshWindowTest, AFolderThatIsThereIsLeftAloneWithoutARequest) {
  test::TempRunDir run_dir;
  std::filesystem::create_directories(natives_dir());
  test::write_bytes(skin_dir(), "a file of that name");
  EXPECT_FALSE(run(refresh_natives).shown);
  EXPECT_FALSE(run(refresh_skins).shown);
  EXPECT_TRUE(std::filesystem::is_empty(natives_dir()));
  EXPECT_TRUE(served.server.requests().empty());
}

TEST_F(StartRefreshWindowTest, AFailedDownloadLeavesTheFolderMissingAndNoTemporaryFile) {
  test::TempRunDir run_dir;
  // The update server names an archive it does not have: its Download window says so.
  served.add("update/briskletnew/natives", served.url("/update/archives/gone.zip"));
  const Seen seen = run(refresh_natives);
  EXPECT_EQ(seen.failures, std::vector<std::string>{"下载失败"});
  EXPECT_FALSE(std::filesystem::exists(natives_dir()));
  EXPECT_FALSE(std::filesystem::exists(temp_download_file()));
  EXPECT_TRUE(tk::is_window_enabled(main));
}

TEST_F(StartRefreshWindowTest, StartUpRunsThemOverTheMainWindowThenAsksAboutSoundFiles) {
  test::TempRunDir run_dir;
  settings::write(settings::first_run, "假");
  served.add("update/briskletnew/natives", "");  // to the mirror: the main window waits
  served.add("update/briskletnew/bgskin", served.url("/update/archives/bgskin.zip"));
  std::vector<bool> main_enabled;
  for (int i = 0; i < 2; ++i)
    tk::driver::when_shown("更新资源",
                           [&](tk::WindowId) { main_enabled.push_back(tk::is_window_enabled(main_window().window)); });
  tk::driver::script_message_boxes({tk::Answer::cancel});  // "不更新"
  EntryPoints entry = launcher_entry_points(addresses, {built_in_version, key.public_hex()});
  entry.refresh_version_list = [] { tk::close_window(main_window().window); };  // the start-up is done

  run_launcher(addresses, entry);

  EXPECT_EQ(main_enabled, (std::vector<bool>{false, true}));
  EXPECT_EQ(test::read_bytes(natives_dir() / "lwjgl.so"), "mirror/svn/trunk");
  EXPECT_EQ(test::read_bytes(skin_dir() / "1.jpg"), "update/archives");
  auto boxes = tk::driver::shown_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "资源检查");
  EXPECT_TRUE(std::filesystem::is_directory(assets_dir()));
}

TEST_F(StartRefreshWindowTest, AnArchiveWhoseSignatureDoesNotHoldUnpacksNothingAndTheDownloadWindowSaysSo) {
  const std::string archive = test::read_bytes(served.folder.path() / "update/archives/natives.zip");
  const std::string good = key.sign(archive);
  const test::SigningKey stranger;
  struct Case {
    const char* what;
    std::string signature;  // "-": none is served
  };
  const Case cases[] = {
      {"none", "-"},
      {"another key's", stranger.sign(archive)},
      {"cut short", good.substr(0, 63)},
      {"of other bytes", key.sign(archive + "x")},
      {"empty", ""},
  };
  served.add("update/briskletnew/natives", served.url("/update/archives/natives.zip"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempRunDir run_dir;
    std::filesystem::remove(served.folder.path() / "update/archives/natives.zip.sig");
    if (c.signature != "-") served.add("update/archives/natives.zip.sig", c.signature);
    const Seen seen = run(refresh_natives);
    EXPECT_EQ(seen.failures, std::vector<std::string>{"文件校验失败"});
    EXPECT_FALSE(std::filesystem::exists(natives_dir()));
    EXPECT_FALSE(std::filesystem::exists(temp_download_file()));
    EXPECT_TRUE(tk::is_window_enabled(main));
  }
}

TEST_F(StartRefreshWindowTest, AnArchiveLandsOnlyBelowItsFolderAndNeverOverTheLauncher) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();  // the launcher's settings file is a link here
  struct Case {
    Refresh refresh;
    const char* archive;
    test::Entry belongs;     // the one entry that lands
    const char* elsewhere;   // another folder the archive has no business in
    const char* look_alike;  // a folder whose name only starts like its own
  };
  const Case cases[] = {
      {refresh_natives,
       "natives.zip",
       {".minecraft/natives/lwjgl.so", "native"},
       "bgskin/1.jpg",
       ".minecraft/natives2/x.so"},
      {refresh_skins, "bgskin.zip", {"bgskin/1.jpg", "picture"}, ".minecraft/natives/x.so", "bgskin2/1.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    test::TempRunDir run_dir;
    test::TempRunDir elsewhere;
    set_run_directory(run_dir.path());
    const test::LauncherFiles launcher(run_dir.path(), elsewhere.path());
    const std::vector<std::string> before = test::names_below(run_dir.path());
    std::vector<test::Entry> entries = test::entries_aimed_at_the_launcher();
    entries.push_back({c.elsewhere, "x"});
    entries.push_back({".minecraft/versions/x/x.json", "{}"});
    entries.push_back({c.look_alike, "x"});
    entries.push_back(c.belongs);
    publish(std::string("update/archives/") + c.archive, entries);
    served.add(c.refresh == refresh_natives ? "update/briskletnew/natives" : "update/briskletnew/bgskin",
               served.url(std::string("/update/archives/") + c.archive));

    const Seen seen = run(c.refresh);
    EXPECT_TRUE(seen.failures.empty());
    ASSERT_EQ(seen.told.size(), 1u);
    EXPECT_NE(seen.told[0].find("没有完整安装,以下文件无法写入:\n../brisklet-escaped"), std::string::npos)
        << seen.told[0];

    launcher.expect_untouched();
    EXPECT_EQ(test::read_bytes(run_dir.path() / c.belongs.name), c.belongs.data);
    std::vector<std::string> expected = before;
    expected.push_back("mctemp");  // where the Download window put the archive
    for (Path p = c.belongs.name; !p.empty(); p = p.parent_path()) expected.push_back(p.string());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::names_below(run_dir.path()), expected);
  }
}
