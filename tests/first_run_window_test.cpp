/*
 * Drives the first-run setup window through the toolkit's test driver and checks what it shows,
 * refuses and saves. A test prepares files and settings in a temporary run folder; `run` then
 * registers a callback, opens the window and hands its controls to the test's lambda, which
 * clicks, types and copies values out. Message boxes and saved files are compared after the window
 * has closed.
 */
#include "shell/first_run_window.h"

#include <gtest/gtest.h>

#include "base/settings_store.h"
#include "base/text_codec.h"
#include "file_dialog_entries.h"
#include "platform/path_text.h"
#include "stand_in_java.h"
#include "test_support.h"
#include "toolkit/test_driver.h"
#include "ui_timer.h"

using namespace brisklet;

namespace {

namespace fs = std::filesystem;

// Expected content of the profile file when none existed before. It is compared byte for byte, so
// the CRLF line ends and the missing line end after the last brace count too.
const std::string profiles_template =
    "{\r\n"
    "  \"profiles\": {\r\n"
    "    \"Brisklet\": {\r\n"
    "      \"name\": \"Brisklet\",\r\n"
    "    },\r\n"
    "    \"(Default)\": {\r\n"
    "      \"name\": \"(Brisklet)\"\r\n"
    "    }\r\n"
    "  },\r\n"
    "  \"selectedProfile\": \"(Default)\",\r\n"
    "  \"clientToken\": \"5f3a9c17-2b6e-4d01-a1c4-7e92b05d6f3e\"\r\n"
    "}";

// `name`, `memory` and `java` stay 0 unless the window has exactly three edit boxes.
struct Shown {
  tk::WindowId window = 0;
  tk::ControlId name = 0, memory = 0, java = 0, browse = 0, finish = 0;
};

class FirstRunWindow : public ::testing::Test {
 protected:
  test::TempRunDir run_dir;
  Path old_current = fs::current_path();
  void SetUp() override { tk::driver::script_message_boxes({}); }
  void TearDown() override {
    tk::driver::reset();
    // Leaves the run folder before `run_dir` is destroyed: members go after TearDown, and one test
    // makes a folder inside it the current one.
    fs::current_path(old_current);
  }

  JavaSearch nowhere() { return {.jvm_dirs = {run_dir.path() / "no-jvm"}}; }
  // `java_home` is the `jdk` folder two levels above the program. The other search folder is never
  // created, so it cannot supply a competing path.
  JavaSearch with_java_home(Path* java) {
    *java = run_dir.path() / "jdk" / "bin" / java_program_name;
    test::put_stand_in_java(*java);
    return {.java_home = utf8_of_path(run_dir.path() / "jdk"), .jvm_dirs = {run_dir.path() / "no-jvm"}};
  }

  // Runs the window; `act` runs once it is shown, and a window still open
  // afterwards is closed the way the system closes it.
  void run(const JavaSearch& search, std::function<void(const Shown&)> act) {
    tk::driver::when_shown("第一次进入游戏", [act](tk::WindowId w) {
      Shown s{w};
      std::vector<tk::ControlId> edits;
      for (tk::ControlId c : tk::driver::controls(w))
        if (tk::driver::kind(c) == tk::ControlKind::edit) edits.push_back(c);
      // The edit boxes are told apart by position alone: name, memory, java. Reordering them in
      // the window would make the tests type into the wrong box.
      if (edits.size() == 3) s.name = edits[0], s.memory = edits[1], s.java = edits[2];
      s.browse = tk::driver::find_control(w, "浏览");
      s.finish = tk::driver::find_control(w, "完成设置");
      act(s);
      if (tk::window_exists(w)) tk::close_window(w);
    });
    show_first_run_window(search);
  }

  static std::vector<std::pair<std::string, std::string>> boxes() {
    std::vector<std::pair<std::string, std::string>> seen;
    for (const auto& b : tk::driver::shown_message_boxes()) seen.emplace_back(b.title, b.text);
    return seen;
  }
};

}  // namespace

// The stored java path loses to the detected one, while the stored name is shown. The test stores
// no memory value, so 1024 is what the window shows without one.
TEST_F(FirstRunWindow, OpensWithItsControlsTheStoredAnswersAndTheDetectedJava) {
  settings::write(settings::player_name, "老玩家");
  settings::write(settings::java_path, "/stored/java");
  Path java;
  const JavaSearch search = with_java_home(&java);
  // A named string, because `layout` keeps a pointer into it until the controls have been
  // compared.
  const std::string java_text = utf8_of_path(java);
  struct Expect {
    const char* text;
    tk::ControlKind kind;
    tk::Rect rect;
  };
  const Expect layout[] = {
      {"游戏名字", tk::ControlKind::label, {25, 35, 65, 30}},    {"老玩家", tk::ControlKind::edit, {90, 35, 100, 25}},
      {"最大内存", tk::ControlKind::label, {210, 35, 100, 30}},  {"1024", tk::ControlKind::edit, {270, 35, 70, 25}},
      {"MB", tk::ControlKind::label, {340, 35, 100, 30}},        {"java路径", tk::ControlKind::label, {25, 80, 70, 25}},
      {java_text.c_str(), tk::ControlKind::edit, {90, 80, 200, 25}},  {"浏览", tk::ControlKind::button, {300, 79, 70, 35}},
      {"完成设置", tk::ControlKind::button, {290, 125, 85, 35}},
  };
  bool profile_before_window_ran = false;
  run(search, [&](const Shown& s) {
    EXPECT_EQ(tk::window_title(s.window), "第一次进入游戏");
    const std::vector<tk::ControlId> controls = tk::driver::controls(s.window);
    // Guards `layout[i]` in the loop. A failed ASSERT leaves only the lambda, so `run` still
    // closes the window and the checks after it still execute.
    ASSERT_EQ(controls.size(), std::size(layout));
    for (size_t i = 0; i < controls.size(); ++i) {
      const tk::Rect g = tk::geometry(controls[i]);
      EXPECT_EQ(tk::text(controls[i]), layout[i].text);
      EXPECT_EQ(tk::driver::kind(controls[i]), layout[i].kind) << layout[i].text;
      EXPECT_EQ((std::array{g.x, g.y, g.w, g.h}),
                (std::array{layout[i].rect.x, layout[i].rect.y, layout[i].rect.w, layout[i].rect.h}))
          << layout[i].text;
    }
    // Read while the window is open, which shows that the profile file does not wait for the
    // finish button.
    profile_before_window_ran = fs::exists(launcher_profiles_file());
  });
  EXPECT_EQ(boxes(), (decltype(boxes()){{"设置", "请完成以下设置"}}));
  EXPECT_TRUE(profile_before_window_ran);
}

// Three clicks give three refusals: the not-found text and then an empty box fail on java, and
// once a path is typed the missing name is reported. Both answers are lacking at the first click,
// so its message fixes the order of the checks.
TEST_F(FirstRunWindow, RefusesAMissingJavaBeforeAMissingNameAndSavesNothingWhenClosed) {
  std::vector<std::string> java_shown;
  bool open_after_refusals = false;
  run(nowhere(), [&](const Shown& s) {
    java_shown.push_back(tk::text(s.java));
    tk::driver::click(s.finish);  // not-found text, and no name either
    tk::set_text(s.java, "");
    tk::driver::click(s.finish);
    tk::set_text(s.java, "/opt/jdk/bin/java");
    tk::driver::click(s.finish);
    java_shown.push_back(tk::text(s.java));
    open_after_refusals = tk::window_exists(s.window);
  });
  EXPECT_EQ(java_shown, (std::vector<std::string>{"没有找到java路径,请手动指定javaw.exe", "/opt/jdk/bin/java"}));
  EXPECT_TRUE(open_after_refusals);
  EXPECT_EQ(boxes(), (decltype(boxes()){{"设置", "请完成以下设置"},
                                        {"错误", "没有选择java路径"},
                                        {"错误", "没有选择java路径"},
                                        {"错误", "没有填写游戏名字"}}));
  // Closed by the system: no settings, so setup comes again; the profile file stays.
  EXPECT_FALSE(fs::exists(cfg_file()));
  // No settings file exists at this point, so an absent `first_run` has to read as true.
  EXPECT_TRUE(settings::read_truth(settings::first_run));
  EXPECT_EQ(test::read_bytes(launcher_profiles_file()), profiles_template);
}

TEST_F(FirstRunWindow, FinishWritesTheFourSettingsInOrderAndLeavesAnExistingProfile) {
  test::write_bytes(launcher_profiles_file(), "{\"profiles\":{}}");
  Path java;
  const JavaSearch search = with_java_home(&java);
  bool closed = false;
  run(search, [&](const Shown& s) {
    tk::set_text(s.name, "演示 玩家");
    tk::set_text(s.memory, "abc");  // stored as typed
    tk::driver::set_next_file_dialog_result("/opt/jdk-21/bin/java");
    tk::driver::click(s.browse);
    tk::driver::set_next_file_dialog_result("");  // cancelled: the box keeps its text
    tk::driver::click(s.browse);
    tk::driver::click(s.finish);
    closed = !tk::window_exists(s.window);
  });
  EXPECT_TRUE(closed);
  EXPECT_EQ(boxes().size(), 1u);
  // Compares the whole file: section line, order of keys, CRLF line ends and GB18030 encoding. The
  // java line must hold the browsed path, not the one detected at opening.
  EXPECT_EQ(test::read_bytes(cfg_file()), utf8_to_gb18030("[BriskletNEW]\r\n"
                                                          "游戏名字=演示 玩家\r\n"
                                                          "java路径=/opt/jdk-21/bin/java\r\n"
                                                          "最大内存=abc\r\n"
                                                          "第一次运行=假\r\n"));
  EXPECT_EQ(test::read_bytes(launcher_profiles_file()), "{\"profiles\":{}}");
}

TEST_F(FirstRunWindow, BrowseDialogListsTheJavaExecutable) {
  const Path folder = run_dir.path() / "jdk/bin";
  for (const char* name : {"java", "javac", "java.exe", "javaw.exe"}) test::write_bytes(folder / name, "");
  fs::create_directories(folder / "sub");
  fs::current_path(folder);  // where the dialog opens
  std::vector<std::string> listed;
  int looks = 0;
  // The dialog fills its list in the background: look until both entries could be there.
  test::UiTimer look(20, [&] {
    std::vector<std::string> names;
    // Does nothing once a list was taken or while no entries can be read. With fewer than two
    // names it tries again, but look 200 takes whatever is there, so a dialog lacking an entry is
    // cancelled and the test fails instead of hanging.
    if (!listed.empty() || !test::file_dialog_entries(names) || (names.size() < 2 && ++looks < 200)) return;
    listed = names;
    test::cancel_file_dialog();
  });
  std::string java_after;
  run(nowhere(), [&](const Shown& s) {
    // Stays in the dialog until the timer cancels it, so the next line reads the text left after a
    // cancel.
    tk::driver::click(s.browse);
    java_after = tk::text(s.java);
  });
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{java_program_name, "sub"}));
  EXPECT_EQ(java_after, "没有找到java路径,请手动指定javaw.exe");
}
