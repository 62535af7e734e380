#include "updates/start_refresh.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include "base/settings_store.h"
#include "net_test_support.h"
#include "shell/launcher_entry_points.h"
#include "shell/startup.h"
#include "window_test_support.h"

using namespace brisklet;

namespace {

// A ZIP archive of (name, content) entries.
std::string zip_of(const test::TempRunDir& scratch, const std::vector<std::pair<std::string, std::string>>& entries) {
  const Path file = scratch.path() / "made.zip";
  zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
  for (const auto& [name, data] : entries) {
    zip_fileinfo info{};
    zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0);
    zipWriteInFileInZip(zip, data.data(), unsigned(data.size()));
    zipCloseFileInZip(zip);
  }
  zipClose(zip, nullptr);
  std::string bytes = test::read_bytes(file);
  std::filesystem::remove(file);
  return bytes;
}

using Refresh = void (*)(tk::WindowId, const Addresses&);

// What one refresh showed: whether its Download window opened, its file
// label, whether the main window took input meanwhile, and whether the
// download failed (the player then closed the window).
struct Seen {
  bool shown = false;
  std::string label;
  bool main_enabled = false;
  bool failed = false;
};

class StartRefreshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TempRunDir scratch;
    for (const char* from : {"update/archives", "mirror/svn/trunk"}) {
      served.add(std::string(from) + "/natives.zip", zip_of(scratch, {{".minecraft/natives/lwjgl.so", from}}));
      served.add(std::string(from) + "/bgskin.zip", zip_of(scratch, {{"bgskin/1.jpg", from}, {"bgskin/2.jpg", from}}));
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

  Seen run(Refresh refresh) {
    Seen seen;
    tk::driver::when_shown("更新资源", [&](tk::WindowId w) {
      seen.shown = true;
      for (tk::ControlId c : tk::driver::controls(w))
        if (tk::text(c).rfind("更新文件:", 0) == 0) seen.label = tk::text(c);
      seen.main_enabled = tk::is_window_enabled(main);
    });
    test::FailedDownloadCloser player;
    refresh(main, addresses);
    seen.failed = player.closed() > 0;
    return seen;
  }

  test::ServedFolder served;
  Addresses addresses;
  tk::WindowId main = 0;
};

}  // namespace

TEST_F(StartRefreshTest, TheAnsweredAddressIsUsedAndAnythingElseFallsBackToTheMirror) {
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
    EXPECT_FALSE(seen.failed);
    EXPECT_EQ(seen.label, natives ? "更新文件:更新natives" : "更新文件:更新皮肤");
    const bool mirror = std::string(c.from).starts_with("mirror");
    EXPECT_EQ(seen.main_enabled, !mirror);
    EXPECT_TRUE(tk::is_window_enabled(main));
    auto requests = served.server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, natives ? "/update//briskletnew/natives" : "/update//briskletnew/bgskin");
  }
}

TEST_F(StartRefreshTest, AFolderThatIsThereIsLeftAloneWithoutARequest) {
  test::TempRunDir run_dir;
  std::filesystem::create_directories(natives_dir());
  test::write_bytes(skin_dir(), "a file of that name");
  EXPECT_FALSE(run(refresh_natives).shown);
  EXPECT_FALSE(run(refresh_skins).shown);
  EXPECT_TRUE(std::filesystem::is_empty(natives_dir()));
  EXPECT_TRUE(served.server.requests().empty());
}

TEST_F(StartRefreshTest, AFailedDownloadLeavesTheFolderMissingAndNoTemporaryFile) {
  test::TempRunDir run_dir;
  std::filesystem::remove(served.folder.path() / "mirror/svn/trunk/natives.zip");
  const Seen seen = run(refresh_natives);
  EXPECT_TRUE(seen.failed);
  EXPECT_FALSE(std::filesystem::exists(natives_dir()));
  EXPECT_FALSE(std::filesystem::exists(temp_download_file()));
  EXPECT_TRUE(tk::is_window_enabled(main));
}

TEST_F(StartRefreshTest, StartUpRunsThemOverTheMainWindowThenAsksAboutSoundFiles) {
  test::TempRunDir run_dir;
  settings::write(settings::first_run, "假");
  served.add("update/briskletnew/natives", "");  // to the mirror: the main window waits
  served.add("update/briskletnew/bgskin", served.url("/update/archives/bgskin.zip"));
  std::vector<bool> main_enabled;
  for (int i = 0; i < 2; ++i)
    tk::driver::when_shown("更新资源",
                           [&](tk::WindowId) { main_enabled.push_back(tk::is_window_enabled(main_window().window)); });
  tk::driver::script_message_boxes({tk::Answer::cancel});  // "不更新"
  EntryPoints entry = launcher_entry_points(addresses);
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
