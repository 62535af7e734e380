/*
 * Runs the launcher's main window under the toolkit's test driver, with stub entry points in place
 * of the real work. A test prepares settings or files, then registers an action for the moment the
 * window titled "Brisklet" is shown. It calls run_launcher, which blocks until that window closes,
 * so most checks on recorded results come after it returns. Settings have to be written before the
 * start, because the launcher reads them while it builds the window.
 */
#include "shell/main_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "base/settings_store.h"
#include "environment.h"
#include "platform/file_io.h"
#include "shell/startup_window.h"
#include "test_support.h"
#include "this_system.h"
#include "toolkit/test_driver.h"

using namespace brisklet;

namespace {

const Addresses addresses = addresses_on("http://127.0.0.1:9");

// Entry points that record when they are called, in order.
struct Recorder {
  // Guards calls, because the update check adds its entry from another thread than the rest.
  std::mutex lock;
  std::vector<std::string> calls;
  // Written before add() takes the lock, so whoever finds "update_check" in calls while holding
  // the lock also sees this id.
  std::thread::id update_thread;
  void add(const std::string& name) {
    std::lock_guard g(lock);
    calls.push_back(name);
  }
  // The lambdas keep a pointer to this Recorder, so it has to outlive the launcher run and the
  // update thread.
  EntryPoints entry_points() {
    EntryPoints e;
    e.show_first_run_window = [this] { add("first_run"); };
    e.refresh_natives = [this] {
      add("natives");
      return true;
    };
    e.refresh_skins = [this] { add("skins"); };
    e.check_sound_files_at_start = [this] { add("sounds"); };
    e.check_legacy_import = [this] { add("legacy_import"); };
    e.refresh_version_list = [this] { add("version_list"); };
    e.check_for_update = [this] {
      update_thread = std::this_thread::get_id();
      add("update_check");
    };
    return e;
  }
};

class MainWindowTest : public ::testing::Test {
 protected:
  test::TempRunDir run_dir;
  void TearDown() override { tk::driver::reset(); }

  // Starts the launcher; `act` runs once the main window is shown, and the
  // window is closed after it unless `act` closed it.
  void start(const EntryPoints& entry, std::function<void(const MainWindow&)> act = {}) {
    // Registered before run_launcher, which does not return while the window is open; the closing
    // call at the end of the action is what lets it return.
    tk::driver::when_shown("Brisklet", [act](tk::WindowId w) {
      if (act) act(main_window());
      tk::close_window(w);
    });
    run_launcher(addresses, entry);
  }
};

// The names are captured by value because the callback runs long after the argument is gone.
// Clearing first keeps a repeated refresh from doubling the items.
EntryPoints with_versions(std::vector<std::string> names) {
  EntryPoints e;
  e.refresh_version_list = [names] {
    tk::clear_items(main_window().version_list);
    for (const auto& n : names) tk::add_item(main_window().version_list, n);
  };
  return e;
}

}  // namespace

TEST_F(MainWindowTest, StartupCallsTheEntryPointsInOrder) {
  Recorder recorder;
  EntryPoints entry = recorder.entry_points();
  start(entry);
  auto recorded = [&] {
    std::lock_guard g(recorder.lock);
    return recorder.calls.size();
  };
  // The update check runs on its own thread and may record after start() has returned, so this
  // waits up to 200 rounds for the seventh entry.
  for (int i = 0; i < 200 && recorded() < 7; ++i) tk::driver::process_events(5);
  std::lock_guard g(recorder.lock);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"first_run", "natives", "skins", "sounds", "legacy_import",
                                                      "version_list", "update_check"}));
  EXPECT_NE(recorder.update_thread, std::this_thread::get_id());
}

TEST_F(MainWindowTest, FirstRunSetupRunsOnlyWhileFirstRunIsTrue) {
  // 假 is the stored form of false. The test above stores nothing and gets "first_run" as its first
  // call.
  settings::write(settings::first_run, "假");
  Recorder recorder;
  EntryPoints entry = recorder.entry_points();
  // Without the update check no second thread writes to calls, so the reads below need no lock.
  entry.check_for_update = nullptr;
  start(entry);
  ASSERT_FALSE(recorder.calls.empty());
  EXPECT_EQ(recorder.calls.front(), "natives");
}

TEST_F(MainWindowTest, StartRemovesWhatKilledSettingsWritersLeft) {
  TemporaryFile left = create_temporary_sibling(cfg_file());
  ASSERT_NE(left.file, no_file);
  close_written(left.file);
  // Dated an hour back, so the file looks abandoned and not like one a writer is still filling.
  std::filesystem::last_write_time(left.path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  start(EntryPoints{});
  EXPECT_FALSE(std::filesystem::exists(left.path));
}

TEST_F(MainWindowTest, ControlsStandWhereTheLayoutSays) {
  struct Expect {
    // A member pointer lets the table name a control before the window exists; m.*(e.control)
    // resolves it once the window is shown.
    tk::ControlId MainWindow::*control;
    tk::Rect rect;
    const char* text;
    int size;
    bool bold;
  };
  const Expect expected[] = {
      {&MainWindow::launch_button, {430, 310, 150, 75}, "启动游戏", 25, true},
      {&MainWindow::update_button, {590, 310, 100, 35}, "更新游戏", 12, false},
      {&MainWindow::download_centre_button, {590, 270, 100, 35}, "下载中心", 12, false},
      {&MainWindow::settings_button, {590, 350, 100, 35}, "设置", 12, false},
      {&MainWindow::version_list, {450, 390, 185, 30}, "", 12, false},
      {&MainWindow::open_directory_link, {630, 393, 100, 25}, "打开目录", 15, false},
  };
  std::string screenshot = (run_dir.path() / "main.png").string();
  start(with_versions({}), [&](const MainWindow& m) {
    EXPECT_EQ(tk::window_title(m.window), "Brisklet");
    for (const Expect& e : expected) {
      tk::ControlId c = m.*(e.control);
      tk::Rect g = tk::geometry(c);
      // Compared as one array, so a failure prints all four numbers together.
      EXPECT_EQ((std::array{g.x, g.y, g.w, g.h}), (std::array{e.rect.x, e.rect.y, e.rect.w, e.rect.h})) << e.text;
      EXPECT_EQ(tk::text(c), e.text);
      EXPECT_EQ(tk::driver::font_pixel_size(c), e.size) << e.text;
      EXPECT_EQ(tk::driver::font_bold(c), e.bold) << e.text;
    }
    EXPECT_EQ(tk::text(m.title_link), "Brisklet");
    EXPECT_EQ(tk::driver::link_target(m.title_link), addresses.home_page);
    EXPECT_EQ(tk::driver::link_target(m.open_directory_link), "");
    EXPECT_TRUE(tk::driver::save_screenshot(m.window, screenshot));
  });
  EXPECT_TRUE(std::filesystem::file_size(screenshot) > 0);
}

TEST_F(MainWindowTest, RememberedSelectionIsRestoredAndOutOfRangeSelectsNothing) {
  // The stored index counts from 1: of a, b, c, "2" gives b. "5" is past the end, "0" before the
  // start and "x" no number, so each leaves the text empty.
  const std::pair<const char*, std::string> cases[] = {{"2", "b"}, {"5", ""}, {"0", ""}, {"x", ""}};
  for (const auto& [stored, expected] : cases) {
    settings::write(settings::selected_version, stored);
    // Differs from the empty text, so an action that never ran fails the check too.
    std::string selected = "unset";
    start(with_versions({"a", "b", "c"}), [&](const MainWindow& m) { selected = tk::text(m.version_list); });
    EXPECT_EQ(selected, expected) << stored;
  }
}

TEST_F(MainWindowTest, OpenDirectoryHandsTheSelectedVersionFolderToTheDesktop) {
  SKIP_WITHOUT_AN_OPENER_ON_PATH();
  // A stand-in opener on PATH records the argument it was given.
  const auto bin = run_dir.path() / "bin";
  const auto record = run_dir.path() / "opened.txt";
  // The script writes a .part file and renames it, so the wait below never finds a half-written
  // record. Each argument is followed by "|", which would show a path split at its space.
  test::write_bytes(bin / "xdg-open", "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + record.string() + ".part\"\nmv \"" +
                                          record.string() + ".part\" \"" + record.string() + "\"\n");
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  const std::string old_path = std::getenv("PATH");
  test::set_environment("PATH", bin.string() + ":" + old_path);

  // Out of range for two versions, so the first click finds nothing selected.
  settings::write(settings::selected_version, "9");
  start(with_versions({"1.7.10", "我的 版本"}), [&](const MainWindow& m) {
    tk::driver::click(m.open_directory_link);  // nothing selected: nothing opened
    tk::set_selected_index(m.version_list, 2);
    tk::driver::click(m.open_directory_link);
  });
  // The opener is a separate process and may finish after the launcher; this allows about five
  // seconds (500 times 10 ms).
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  test::set_environment("PATH", old_path);
  EXPECT_EQ(test::read_bytes(record), (run_dir.path() / ".minecraft/versions/我的 版本").string() + "|");
}

TEST_F(MainWindowTest, LaunchClosesTheLauncherOnlyWhenTheGameStarted) {
  settings::write(settings::first_run, "假");
  int launches = 0;
  bool started = false;
  EntryPoints entry;
  entry.launch_selected_version = [&] {
    ++launches;
    return started;
  };
  bool still_open = false;
  // Does not use start(), which would close the window itself and hide whether the launch did.
  tk::driver::when_shown("Brisklet", [&](tk::WindowId w) {
    tk::driver::click(main_window().launch_button);  // fails: stays
    still_open = tk::window_exists(w);
    started = true;
    tk::driver::click(main_window().launch_button);  // starts: closes
  });
  run_launcher(addresses, entry);  // returns only because the launch closed the window
  EXPECT_TRUE(still_open);
  EXPECT_EQ(launches, 2);
}

TEST_F(MainWindowTest, UpdateAndSettingsWindowsAreOwnedByTheMainWindowAndRefreshTheList) {
  std::vector<std::string> calls;
  tk::WindowId owner_seen = 0;
  EntryPoints entry;
  entry.open_update_window = [&](tk::WindowId owner) {
    owner_seen = owner;
    calls.push_back("update");
  };
  entry.open_settings_window = [&](tk::WindowId) { calls.push_back("settings"); };
  entry.open_download_centre = [&] { calls.push_back("centre"); };
  entry.refresh_version_list = [&] { calls.push_back("refresh"); };
  start(entry, [&](const MainWindow& m) {
    // Drops the refresh made at startup, leaving only what the clicks cause.
    calls.clear();
    tk::driver::click(m.update_button);
    EXPECT_EQ(owner_seen, m.window);
    tk::driver::click(m.settings_button);
    tk::driver::click(m.download_centre_button);
  });
  // Update and settings are each followed by a refresh, the download centre by none.
  EXPECT_EQ(calls, (std::vector<std::string>{"update", "refresh", "settings", "refresh", "centre"}));
}

TEST_F(MainWindowTest, PlayerSelectionReachesTheSelectionRoutine) {
  std::vector<int> picked;
  EntryPoints entry = with_versions({"a", "b"});
  entry.on_version_selected = [&](int index) { picked.push_back(index); };
  start(entry, [&](const MainWindow& m) {
    tk::set_selected_index(m.version_list, 1);  // the program's own selection is not the player's
    tk::driver::pick_item(m.version_list, 2);
  });
  // Had the program's own selection reached the routine, this would hold 1 and 2.
  EXPECT_EQ(picked, std::vector<int>{2});
}
