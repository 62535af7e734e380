/*
 * Runs the launcher on the toolkit's test driver and checks the version list of the main window:
 * what it shows, which version is selected and when the stored selection is written. The selection
 * is stored as a position counted from 1, not as a name, so its meaning depends on which folders
 * exist. Folders and settings have to be in place before start, because the list is filled as the
 * launcher comes up.
 */
#include "launch/version_list_window.h"

#include <gtest/gtest.h>

#include "base/settings_store.h"
#include "shell/entry_points_window.h"
#include "shell/startup_window.h"
#include "test_support.h"
#include "toolkit/test_driver.h"

using namespace brisklet;

namespace {

class VersionListTest : public ::testing::Test {
 protected:
  test::TempRunDir run_dir;
  const Addresses addresses = addresses_on("http://127.0.0.1:9");
  EntryPoints entry = launcher_entry_points(addresses);

  void SetUp() override {
    // The setting is stored as a word, here the Chinese for false.
    settings::write(settings::first_run, "假");
    entry.check_for_update = {};  // no update server here
    test::make_start_folders();
  }
  // The driver is shared by the tests and is no member of the fixture, so what one test sets up in
  // it must not reach the next.
  void TearDown() override { tk::driver::reset(); }

  void make_versions(std::initializer_list<const char*> names) {
    for (const char* n : names) std::filesystem::create_directories(version_dir(n));
  }
  // Starts the launcher, runs `act` on the shown main window, then closes it.
  void start(std::function<void(const MainWindow&)> act) {
    // Registered before run_launcher, which returns to the test after the window is closed; a hook
    // set later would come too late.
    tk::driver::when_shown("Brisklet", [act](tk::WindowId w) {
      act(main_window());
      tk::close_window(w);
    });
    run_launcher(addresses, entry);
  }
  static std::vector<std::string> items(tk::ControlId list) {
    std::vector<std::string> out;
    for (int i = 1; i <= tk::item_count(list); ++i) out.push_back(tk::item_text(list, i));
    return out;
  }
};

}  // namespace

TEST_F(VersionListTest, TheMainWindowListsTheInstalledVersionsAtStart) {
  make_versions({"c", "A", "b"});
  // Position 2 in the sorted list A, b, c is b, whatever order the folders were made in.
  settings::write(settings::selected_version, "2");
  start([](const MainWindow& m) {
    EXPECT_EQ(items(m.version_list), (std::vector<std::string>{"A", "b", "c"}));
    EXPECT_EQ(selected_version_name(main_window().version_list), "b");
  });
}

TEST_F(VersionListTest, NoVersionsOrAnIndexOutOfRangeSelectNothing) {
  start([](const MainWindow& m) {
    EXPECT_EQ(tk::item_count(m.version_list), 0);
    EXPECT_EQ(selected_version_name(main_window().version_list), "");
  });
  make_versions({"1.7.10", "1.8"});
  settings::write(settings::selected_version, "5");
  start([](const MainWindow&) { EXPECT_EQ(selected_version_name(main_window().version_list), ""); });
  EXPECT_EQ(settings::read(settings::selected_version), "5");  // a refresh never writes it
}

TEST_F(VersionListTest, ThePlayersChoiceIsWrittenAtOnceAndRefreshesFollowTheFolder) {
  make_versions({"1.7.10", "1.8", "我的 版本"});
  start([&](const MainWindow& m) {
    tk::driver::pick_item(m.version_list, 3);
    EXPECT_EQ(settings::read(settings::selected_version), "3");
    EXPECT_EQ(selected_version_name(main_window().version_list), "我的 版本");

    // A version removed meanwhile disappears at the next refresh; the stored
    // position is kept and may now name another version.
    std::filesystem::remove_all(version_dir("1.8"));
    refresh_version_list(m.version_list);
    EXPECT_EQ(items(m.version_list), (std::vector<std::string>{"1.7.10", "我的 版本"}));
    // Two items are left, so the stored position 3 points past the end and nothing is selected.
    EXPECT_EQ(selected_version_name(main_window().version_list), "");
    EXPECT_EQ(settings::read(settings::selected_version), "3");
  });
}
