/*
 * Exercises the offer to import an old installation, from the message box through the name window
 * to the files below the versions folder. `check` registers a callback for the name window, calls
 * `check_legacy_import` and closes the window if the test left it open. Results are read from the
 * disk, the recorded message boxes and the list of open windows, in which the fixture's owner
 * window stays throughout.
 */
#include "manage/import_window.h"

#include <gtest/gtest.h>

#include "base/dir_layout.h"
#include "manage/legacy_import.h"
#include "platform/path_text.h"
#include "test_support.h"
#include "toolkit/test_driver.h"

using namespace brisklet;

namespace {

namespace fs = std::filesystem;

class ImportWindow : public ::testing::Test {
 protected:
  test::TempRunDir run_dir;
  tk::WindowId owner = 0;
  void SetUp() override {
    tk::driver::script_message_boxes({});
    owner = tk::create_window(0, "Brisklet", 720, 450);
    tk::show_window(owner);
  }
  void TearDown() override {
    tk::close_window(owner);
    tk::driver::reset();
  }
  // The state in which these tests expect an import to be offered: two jars and a `natives` folder
  // in `bin_dir()`.
  void old_installation() {
    test::write_bytes(bin_dir() / "minecraft.jar", "game");
    test::write_bytes(bin_dir() / "lwjgl.jar", "lwjgl");
    fs::create_directories(bin_dir() / "natives");
  }
  // check_legacy_import over the owner; `act` gets the import window once shown.
  void check(std::function<void(tk::WindowId window, tk::ControlId name, tk::ControlId done)> act) {
    tk::driver::when_shown("导入旧版本", [act](tk::WindowId w) {
      tk::ControlId name = 0;
      // The window has a single edit box, so the last one found is the name.
      for (tk::ControlId c : tk::driver::controls(w))
        if (tk::driver::kind(c) == tk::ControlKind::edit) name = c;
      act(w, name, tk::driver::find_control(w, "完成"));
      if (tk::window_exists(w)) tk::close_window(w);
    });
    check_legacy_import(owner);
  }
};

}  // namespace

TEST_F(ImportWindow, AsksThenImportsUnderATypedNameThatStaysBelowVersions) {
  old_installation();
  std::vector<std::string> texts;
  std::vector<bool> open_after;
  bool closed_by_import = false;
  check([&](tk::WindowId w, tk::ControlId name, tk::ControlId done) {
    for (tk::ControlId c : tk::driver::controls(w)) texts.push_back(tk::text(c));
    // An empty name, one that climbs out of the versions folder and an absolute path. Each must
    // leave the window open for another try.
    for (const char* refused : {"", "..\\..\\outside", "/tmp/x"}) {
      tk::set_text(name, refused);
      tk::driver::click(done);
      open_after.push_back(tk::window_exists(w));
    }
    // The backslash separates folders: the game lands in `旧版/1.5.2`, one level deeper than a plain
    // name would put it.
    tk::set_text(name, "旧版\\1.5.2");
    tk::driver::click(done);
    closed_by_import = !tk::window_exists(w);
  });

  ASSERT_EQ(tk::driver::shown_message_boxes().size(), 1u);
  EXPECT_EQ(tk::driver::shown_message_boxes()[0].title, "设置");
  EXPECT_EQ(tk::driver::shown_message_boxes()[0].text, "当前目录发现旧版本游戏,开始导入");
  EXPECT_EQ(texts, (std::vector<std::string>{"输入版本名称", "", "完成"}));
  EXPECT_EQ(open_after, (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(fs::exists(run_dir.path() / "outside"));
  EXPECT_TRUE(closed_by_import);
  EXPECT_EQ(test::read_bytes(versions_dir() / path_from_utf8("旧版/1.5.2/minecraft.jar")), "game");
  EXPECT_TRUE(fs::is_directory(versions_dir() / path_from_utf8("旧版/1.5.2/natives")));
  EXPECT_FALSE(legacy_import_due());

  check_legacy_import(owner);  // the marker: no question, no window
  // Recorded boxes add up over the test, so a second offer would make this 2.
  EXPECT_EQ(tk::driver::shown_message_boxes().size(), 1u);
  EXPECT_EQ(tk::driver::open_windows(), std::vector<tk::WindowId>{owner});
}

TEST_F(ImportWindow, TheNameOfAnInstalledVersionIsRefusedWithABoxAndTheWindowStays) {
  old_installation();
  // This jar alone makes the name 1.20.1 taken.
  test::write_bytes(version_jar("1.20.1"), "modern jar");
  bool open_after_taken = false, closed_by_import = false;
  check([&](tk::WindowId w, tk::ControlId name, tk::ControlId done) {
    tk::set_text(name, "1.20.1");
    tk::driver::click(done);
    open_after_taken = tk::window_exists(w);
    tk::set_text(name, "1.5.2");
    tk::driver::click(done);
    closed_by_import = !tk::window_exists(w);
  });

  const auto boxes = tk::driver::shown_message_boxes();
  // `boxes[1]` is read next, so a wrong count has to stop the test here.
  ASSERT_EQ(boxes.size(), 2u);  // the offer, then the refusal
  EXPECT_EQ(boxes[1].title, "设置");
  EXPECT_EQ(boxes[1].text, "已经有名为1.20.1的游戏,请换一个名字");
  EXPECT_TRUE(open_after_taken);
  EXPECT_TRUE(closed_by_import);
  // `legacy_jar` and `version_jar` name different files, so both are checked: the refused try may
  // neither create the one nor touch the other.
  EXPECT_FALSE(fs::exists(legacy_jar("1.20.1")));
  EXPECT_EQ(test::read_bytes(version_jar("1.20.1")), "modern jar");
  EXPECT_EQ(test::read_bytes(legacy_jar("1.5.2")), "game");
}

TEST_F(ImportWindow, ClosedWithoutDoneImportsNothingAndNothingInstalledAsksNothing) {
  check_legacy_import(owner);  // nothing installed: no question, no window
  EXPECT_TRUE(tk::driver::shown_message_boxes().empty());
  EXPECT_EQ(tk::driver::open_windows(), std::vector<tk::WindowId>{owner});

  old_installation();
  bool shown = false;
  // The action leaves the window alone, so `check` closes it without the done button being
  // clicked.
  check([&](tk::WindowId, tk::ControlId, tk::ControlId) { shown = true; });
  EXPECT_TRUE(shown);
  // Not even an empty versions folder may appear when the window is closed unanswered.
  EXPECT_FALSE(fs::exists(versions_dir()));
  EXPECT_TRUE(legacy_import_due());  // offered again at the next start
}
