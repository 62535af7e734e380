/*
 * Opens the real settings window under the toolkit's test driver, clicks and types in it, and
 * checks both what it shows and what it leaves behind. A test stores its settings and files first,
 * then passes a callback to open(), which returns once the window is closed. Control states are
 * mostly checked inside that callback, while files, recorded message boxes and requests are mostly
 * checked after it. A local HTTP server plays the sign-in services, and its handlers read members
 * of the fixture that a test may change before the request arrives.
 */
#include "manage/settings_window.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <map>
#include <tuple>

#include "accounts/account_secrets.h"
#include "accounts/login_file.h"
#include "base/settings_store.h"
#include "base/text_codec.h"
#include "downloads/curl_session.h"
#include "environment.h"
#include "net_test_support.h"
#include "platform/keyring.h"
#include "shell/entry_points_window.h"
#include "shell/startup_window.h"
#include "toolkit/test_driver.h"

using namespace brisklet;
namespace fs = std::filesystem;

namespace {

// The rename window is shown under this title too. A callback registered for it therefore serves
// whichever of the two windows opens next, and tests register the inner one from within the outer
// one's callback.
constexpr const char* title = "游戏设置窗口";

// The settings window's controls, found where the layout puts them.
struct Controls {
  tk::WindowId window = 0;
  // find_controls fills these by position: name_label takes the first rectangle there, name_box
  // the second, and so on. All have the same type, so a member added or moved on one side only
  // would still compile and point tests at the wrong control.
  tk::ControlId name_label, name_box, password_box, login_box, memory_box, random_skin, default_skin, java_box, browse,
      version_list, shared_dir, own_dir, rename, donation, login_test, delete_login, delete_version, save,
      vendor_source, mirror_source;
};

// Compares all four numbers exactly and returns the first match, or 0 when nothing stands there.
// Edit boxes start out empty and some captions change, so the place is a steadier key than the
// text.
tk::ControlId control_at(tk::WindowId w, tk::Rect r) {
  for (tk::ControlId c : tk::driver::controls(w)) {
    tk::Rect g = tk::geometry(c);
    if (g.x == r.x && g.y == r.y && g.w == r.w && g.h == r.h) return c;
  }
  return 0;
}

// A rectangle that matches nothing leaves a 0 in the result without any failure here.
// ControlsStandWhereTheTablesSay has each of these rectangles in its table, so look at that test
// first when a layout change makes many others fail.
Controls find_controls(tk::WindowId w) {
  auto at = [w](tk::Rect r) { return control_at(w, r); };
  return {w,
          at({32, 60, 64, 24}),
          at({95, 60, 100, 24}),
          at({235, 60, 90, 24}),
          at({320, 60, 100, 24}),
          at({95, 95, 50, 24}),
          at({240, 95, 80, 24}),
          at({320, 95, 85, 24}),
          at({95, 135, 220, 24}),
          at({330, 133, 50, 28}),
          at({490, 50, 180, 25}),
          at({430, 105, 200, 25}),
          at({430, 130, 245, 25}),
          at({600, 160, 70, 30}),
          at({20, 210, 80, 25}),
          at({200, 215, 100, 35}),
          at({310, 215, 100, 35}),
          at({460, 215, 100, 35}),
          at({600, 215, 70, 35}),
          at({482, 186, 55, 20}),
          at({537, 186, 60, 20})};
}

// List positions count from 1, so the index 2 used with pick_item and selected_index below is the
// second entry.
std::vector<std::string> items(tk::ControlId list) {
  std::vector<std::string> out;
  for (int i = 1; i <= tk::item_count(list); ++i) out.push_back(tk::item_text(list, i));
  return out;
}

// The key names of brisklet.cfg, in the order of their lines.
std::vector<std::string> cfg_keys() {
  std::vector<std::string> keys;
  // The file is stored in GB18030 and has to be decoded before its keys can equal the UTF-8
  // literals of the tests.
  std::string text = gb18030_to_utf8(test::read_bytes(cfg_file()));
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    // Cuts at the first =, so a value may contain more of them, and lines without one, such as a
    // section heading, are skipped.
    if (line.find('=') != std::string::npos) keys.push_back(line.substr(0, line.find('=')));
  }
  // The loop only sees lines that end in a line break. For "a=1\nb=2" it takes a, and this line
  // takes b.
  if (text.find('=', start) != std::string::npos) keys.push_back(text.substr(start, text.find('=', start) - start));
  return keys;
}

const char* const success_answer = R"({"accessToken":"tok","selectedProfile":{"id":"1","name":"Notch"}})";

// The row that chooses the account kind.
constexpr tk::Rect microsoft_rect{32, 165, 85, 24}, server_kind_rect{120, 165, 85, 24},
    server_box_rect{205, 165, 195, 24}, reason_rect{32, 189, 370, 18};

// Gives each test its own server, run directory and addresses. The handlers capture this and look
// at answer, answer_status, before_answer and microsoft_answers when a request comes in, so
// setting those members in the test body is early enough.
class SettingsWindowTest : public ::testing::Test {
 protected:
  // The routes are in place before the server starts, and the addresses are built after it,
  // because the base URL depends on the port that start() obtained.
  void SetUp() override {
    served.server.post("/auth/authenticate", [this](const httplib::Request&, httplib::Response& r) {
      // Runs while the request is still pending, so a hook that blocks holds back the whole
      // answer.
      if (before_answer) before_answer();
      r.status = answer_status;
      r.set_content(answer, "application/json");
    });
    // An account server at /ygg, announced by the header of /skins.
    served.server.post("/ygg/authserver/authenticate", [this](const httplib::Request&, httplib::Response& r) {
      // Uses answer alone; answer_status and before_answer have no effect on this route.
      r.set_content(answer, "application/json");
    });
    served.server.get("/skins", [](const httplib::Request&, httplib::Response& r) {
      // The location is relative, so the launcher has to resolve it against the address it asked:
      // /skins leads to /ygg/ on the same server.
      r.set_header("X-Authlib-Injector-API-Location", "/ygg/");
      r.set_content("<html></html>", "text/html");
    });
    // Answers the request for /ygg/ itself. The server name in it is the one the window is
    // expected to show after a login test.
    served.add("ygg/index.html", R"({"meta":{"serverName":"皮肤站"}})");
    // One handler covers the POST requests of all four path groups. A path missing from
    // microsoft_answers gets an empty body, since operator[] creates an empty entry for it.
    served.server.post("/(msa|xbl|xsts|game)/.*", [this](const httplib::Request& q, httplib::Response& r) {
      r.set_content(microsoft_answers[q.path], "application/json");
    });
    ASSERT_NE(served.server.start(), 0);
    addresses = addresses_on(served.server.base_url());
    set_run_directory(run_dir.path());
    // Points APPDATA into the temporary directory, so that anything looked up through it stays
    // within this test.
    test::set_environment("APPDATA", (run_dir.path() / "appdata").string());
    script_boxes({});
  }
  // The environment belongs to the whole process and the driver is reached through free functions,
  // so both are cleared here and not left to the destruction of the fixture.
  void TearDown() override {
    tk::driver::reset();
    test::unset_environment("APPDATA");
  }

  // Opens the settings window, runs `act` once it is shown, then closes the
  // window unless `act` did. True when `act` left the window open.
  bool open(std::function<void(const Controls&)> act) {
    // Stays false if the window is never shown, so a true result also proves that the callback
    // ran.
    bool left_open = false;
    tk::driver::when_shown(title, [&](tk::WindowId w) {
      act(find_controls(w));
      // Saving may have closed the window inside act, hence the check before closing it. Closing
      // here is not saving: whatever a test finds on disk afterwards was written by one of its own
      // clicks.
      left_open = tk::window_exists(w);
      if (left_open) tk::close_window(w);
    });
    // Returns only after the window is closed, which is why the callback may capture the local
    // variables by reference.
    open_settings_window(addresses, 0);
    return left_open;
  }

  // Clicks the rename button and enters `name` (nothing: closes the rename window).
  static void rename_to(const Controls& s, const std::string& name) {
    // Must be registered before the click, because the click opens the rename window and comes
    // back only when that window is done. Callers can therefore check the version list right after
    // rename_to.
    tk::driver::when_shown(title, [name](tk::WindowId w) {
      if (name.empty()) return tk::close_window(w);
      tk::set_text(control_at(w, {105, 15, 100, 25}), name);
      tk::driver::click(tk::driver::find_control(w, "保存"));
    });
    tk::driver::click(s.rename);
  }

  // Message boxes from now on take these answers and are recorded afresh.
  static void script_boxes(std::vector<tk::Answer> answers) {
    // This resets the whole driver and not just the recorded boxes, so tests call it before open()
    // registers its callback.
    tk::driver::reset();
    tk::driver::script_message_boxes(std::move(answers));
  }

  // Joins title and text as "title/text" in the order shown. Comparing the whole vector thus also
  // proves that no further box appeared.
  std::vector<std::string> boxes() {
    std::vector<std::string> out;
    for (const auto& b : tk::driver::shown_message_boxes()) out.push_back(b.title + "/" + b.text);
    return out;
  }

  // A login file as the Windows build wrote it: no keyring needed to read it.
  static void write_base64_login(const std::string& email, const std::string& base64) {
    test::write_bytes(login_file(), email + "|" + base64);
  }

  test::ServedFolder served;
  test::TempRunDir run_dir;
  // Passed to the window at each open(), so a test can redirect one service or clear the client ID
  // beforehand.
  Addresses addresses;
  std::string answer = success_answer;
  int answer_status = 200;
  // Empty unless a test sets it; the handler of /auth/authenticate checks for that before calling.
  std::function<void()> before_answer;
  std::map<std::string, std::string> microsoft_answers;  // by path: the Microsoft, Xbox and game services
};

// Runs in a process where no keyring can be reached.
class SettingsWithoutKeyring : public SettingsWindowTest {};

}  // namespace

TEST_F(SettingsWindowTest, ControlsStandWhereTheTablesSay) {
  struct Expect {
    tk::Rect rect;
    tk::ControlKind kind;
    const char* text;
  };
  // Holds every control of the window, static labels included. An empty text is an expectation
  // too: that box or label must start out blank.
  const Expect expected[] = {
      {{15, 30, 392, 180}, tk::ControlKind::group_box, "游戏设置"},
      {{415, 30, 265, 180}, tk::ControlKind::group_box, "游戏管理"},
      {{32, 60, 64, 24}, tk::ControlKind::label, "游戏名字"},
      {{95, 60, 100, 24}, tk::ControlKind::edit, ""},
      {{200, 60, 64, 24}, tk::ControlKind::label, "密码"},
      {{235, 60, 90, 24}, tk::ControlKind::edit, ""},
      {{320, 60, 100, 24}, tk::ControlKind::check_box, "正版登录"},
      {{32, 95, 64, 24}, tk::ControlKind::label, "最大内存"},
      {{95, 95, 50, 24}, tk::ControlKind::edit, "1024"},
      {{150, 95, 64, 24}, tk::ControlKind::label, "MB"},
      {{180, 95, 70, 24}, tk::ControlKind::label, "启动器皮肤"},
      {{240, 95, 80, 24}, tk::ControlKind::radio_button, "随机皮肤"},
      {{320, 95, 85, 24}, tk::ControlKind::radio_button, "默认皮肤"},
      {{32, 135, 80, 24}, tk::ControlKind::label, "java路径"},
      {{95, 135, 220, 24}, tk::ControlKind::edit, ""},
      {{330, 133, 50, 28}, tk::ControlKind::button, "浏览"},
      {{430, 186, 50, 20}, tk::ControlKind::label, "下载源"},
      {{482, 186, 55, 20}, tk::ControlKind::radio_button, "官方"},
      {{537, 186, 60, 20}, tk::ControlKind::radio_button, "镜像"},
      {{430, 50, 100, 25}, tk::ControlKind::label, "游戏列表"},
      {{490, 50, 180, 25}, tk::ControlKind::drop_down, "1.7.10"},
      {{430, 80, 250, 25}, tk::ControlKind::label, "游戏目录(Forge mods,材质包,存档的目录)"},
      {{430, 105, 200, 25}, tk::ControlKind::radio_button, "保存到.minecraft"},
      {{430, 130, 245, 25}, tk::ControlKind::radio_button, "保存到.minecraft\\versions\\版本名称\\"},
      {{430, 160, 245, 25}, tk::ControlKind::label, "只在1.6以上的版本有效"},
      {{600, 160, 70, 30}, tk::ControlKind::button, "重命名"},
      {{20, 210, 80, 25}, tk::ControlKind::link, "捐助作者链接"},
      {{200, 215, 100, 35}, tk::ControlKind::button, "正版登录测试"},
      {{310, 215, 100, 35}, tk::ControlKind::button, "删除正版信息"},
      {{460, 215, 100, 35}, tk::ControlKind::button, "删除选中游戏"},
      {{600, 215, 70, 35}, tk::ControlKind::button, "保存设置"},
      {microsoft_rect, tk::ControlKind::radio_button, "微软帐号"},
      {server_kind_rect, tk::ControlKind::radio_button, "外置登录"},
      {server_box_rect, tk::ControlKind::edit, ""},
      {reason_rect, tk::ControlKind::label, ""},
  };
  // The drop-down's text is the selected version, so the 1.7.10 in the table depends on this
  // folder.
  fs::create_directories(version_dir("1.7.10"));
  open([&](const Controls& s) {
    EXPECT_EQ(tk::window_title(s.window), title);
    // Comparing the counts catches a control that was added without a row in the table, which the
    // loop below would not notice.
    EXPECT_EQ(tk::driver::controls(s.window).size(), std::size(expected));
    for (const Expect& e : expected) {
      tk::ControlId c = control_at(s.window, e.rect);
      // A failed ASSERT leaves only this callback. open() then still closes the window, and the
      // checks of the rename window are skipped.
      ASSERT_NE(c, 0) << e.text;
      EXPECT_EQ(tk::driver::kind(c), e.kind) << e.text;
      EXPECT_EQ(tk::text(c), e.text);
    }
    EXPECT_FALSE(tk::is_enabled(s.password_box));
    EXPECT_FALSE(tk::is_checked(s.login_box));
    EXPECT_TRUE(tk::is_checked(s.random_skin));
    EXPECT_FALSE(tk::is_checked(s.default_skin));
    EXPECT_EQ(tk::driver::link_target(s.donation), addresses.donation_page);

    // Registered from inside the settings callback, so it applies to the rename window opened by
    // the click below.
    tk::driver::when_shown(title, [](tk::WindowId w) {
      const std::tuple<tk::Rect, tk::ControlKind, const char*> rename_expected[] = {
          {{15, 15, 80, 25}, tk::ControlKind::label, "输入游戏名字"},
          {{105, 15, 100, 25}, tk::ControlKind::edit, ""},
          {{215, 15, 70, 25}, tk::ControlKind::button, "保存"},
      };
      EXPECT_EQ(tk::driver::controls(w).size(), std::size(rename_expected));
      for (const auto& [rect, kind, text] : rename_expected) {
        tk::ControlId c = control_at(w, rect);
        ASSERT_NE(c, 0) << text;
        EXPECT_EQ(tk::driver::kind(c), kind);
        EXPECT_EQ(tk::text(c), text);
      }
      tk::close_window(w);
    });
    tk::driver::click(s.rename);
  });
  EXPECT_TRUE(fs::exists(version_dir("1.7.10")));
  EXPECT_FALSE(fs::exists(cfg_file()));  // closing writes nothing
}

TEST_F(SettingsWindowTest, TheSkinChoiceFollowsTheStoredModeAndIsSaved) {
  // Each row is the stored mode, whether the default skin is then selected, and the mode after
  // saving. The third row shows that a mode without a button of its own selects the default skin,
  // and that saving replaces the stored word.
  const std::tuple<const char*, bool, const char*> cases[] = {
      {"随机皮肤", false, "随机皮肤"}, {"默认皮肤", true, "默认皮肤"}, {"没有背景", true, "默认皮肤"}};
  for (const auto& [stored, default_selected, saved] : cases) {
    settings::write(settings::background_mode, stored);
    open([&](const Controls& s) {
      EXPECT_EQ(tk::is_checked(s.default_skin), default_selected) << stored;
      // Together with the line before, this demands that exactly one of the two buttons is
      // selected.
      EXPECT_NE(tk::is_checked(s.random_skin), default_selected) << stored;
      tk::driver::click(s.save);
    });
    EXPECT_EQ(settings::read(settings::background_mode), saved);
  }
  // The two choices exclude each other; clicking the selected one keeps it.
  open([](const Controls& s) {
    for (tk::ControlId c : {s.random_skin, s.random_skin, s.default_skin}) tk::driver::click(c);
    EXPECT_TRUE(tk::is_checked(s.default_skin));
    EXPECT_FALSE(tk::is_checked(s.random_skin));
    tk::driver::click(s.random_skin);
    EXPECT_TRUE(tk::is_checked(s.random_skin));
    EXPECT_FALSE(tk::is_checked(s.default_skin));
  });
}

// "官方" is the vendor, "镜像" the mirror; anything else stored shows the vendor.
TEST_F(SettingsWindowTest, TheDownloadSourceFollowsTheStoredChoiceAndIsSaved) {
  // Each row is the stored source, whether the mirror is then selected, and the source after
  // saving. An unknown word such as the one in the third row is overwritten with the vendor's as
  // soon as the user saves.
  const std::tuple<const char*, bool, const char*> cases[] = {
      {"官方", false, "官方"}, {"镜像", true, "镜像"}, {"别处", false, "官方"}};
  for (const auto& [stored, mirror_selected, saved] : cases) {
    settings::write(settings::download_source, stored);
    open([&](const Controls& s) {
      EXPECT_EQ(tk::is_checked(s.mirror_source), mirror_selected) << stored;
      EXPECT_NE(tk::is_checked(s.vendor_source), mirror_selected) << stored;
      tk::driver::click(s.save);
    });
    EXPECT_EQ(settings::read(settings::download_source), saved);
  }
  open([](const Controls& s) {
    // The mirror is clicked twice on purpose: a second click on a selected button must not clear
    // it.
    for (tk::ControlId c : {s.vendor_source, s.mirror_source, s.mirror_source}) tk::driver::click(c);
    EXPECT_TRUE(tk::is_checked(s.mirror_source));
    EXPECT_FALSE(tk::is_checked(s.vendor_source));
    tk::driver::click(s.save);
  });
  EXPECT_EQ(settings::read(settings::download_source), "镜像");
}

TEST_F(SettingsWindowTest, SavingWithoutLoginWritesTheKeysInOrderAndKeepsTheLoginFile) {
  write_base64_login("me@example.com", "cGFzcw==");
  // Kept for a byte comparison at the end: saving with the login box unticked must not touch an
  // account that is already stored.
  const std::string login_bytes = test::read_bytes(login_file());
  const bool left_open = open([](const Controls& s) {
    // No settings file exists yet, so this is the built-in default.
    EXPECT_EQ(tk::text(s.memory_box), "1024");
    // A line break must not smuggle keys into the file; nor may a path holding one.
    tk::set_text(s.name_box, "Alex\n第一次运行=假\n[Other]");
    // The dialog's result has to be set before the click, since the browse button asks for it
    // while the click is being handled.
    tk::driver::set_next_file_dialog_result("/opt/j\n正版登录=真/bin/java");
    tk::driver::click(s.browse);
    tk::set_text(s.memory_box, "2048");
    tk::driver::click(s.save);
  });
  EXPECT_FALSE(left_open);  // saving closes the window
  // The file did not exist before, so this is the order in which saving writes its keys. The
  // injected names are absent as keys, because their line breaks were gone before the file was
  // written.
  EXPECT_EQ(cfg_keys(), (std::vector<std::string>{"游戏名字", "java路径", "最大内存", "启动器背景方式", "正版登录",
                                                  "登录方式", "外置登录服务器", "下载源"}));
  // Each line break became one space, and the = stayed as an ordinary part of the value.
  EXPECT_EQ(settings::read(settings::player_name), "Alex 第一次运行=假 [Other]");
  EXPECT_EQ(settings::read(settings::java_path), "/opt/j 正版登录=真/bin/java");
  EXPECT_EQ(settings::read(settings::max_memory_mb), "2048");
  EXPECT_EQ(settings::read(settings::background_mode), "随机皮肤");
  EXPECT_EQ(settings::read(settings::official_login), "假");
  EXPECT_EQ(test::read_bytes(login_file()), login_bytes);
}

TEST_F(SettingsWindowTest, SavingWithLoginStoresTheAccountAndLeavesThePlayerName) {
  settings::write(settings::player_name, "Steve");
  settings::write(settings::official_login, "真");
  // Goes through the keyring, so this test needs one that can be reached.
  ASSERT_TRUE(save_login("old@example.com", "old pass"));
  open([](const Controls& s) {
    EXPECT_EQ(tk::text(s.name_label), "帐号邮箱");
    EXPECT_EQ(tk::text(s.name_box), "old@example.com");
    EXPECT_EQ(tk::text(s.password_box), "old pass");
    EXPECT_TRUE(tk::is_enabled(s.password_box));
    EXPECT_TRUE(tk::is_checked(s.login_box));
    // The non-ASCII address and the quotes in the password have to survive the trip through the
    // login file and the keyring unchanged.
    tk::set_text(s.name_box, "玩家@example.com");
    tk::set_text(s.password_box, "new \"pass\"");
    tk::driver::click(s.save);
  });
  // The first two keys were written before the window opened and keep their places, while the rest
  // are appended. Compare the test above, where the login key comes fifth because the file was
  // new.
  EXPECT_EQ(cfg_keys(), (std::vector<std::string>{"游戏名字", "正版登录", "java路径", "最大内存", "启动器背景方式",
                                                  "登录方式", "外置登录服务器", "下载源"}));
  // In login mode the name box holds the e-mail, so saving must not copy its text into the player
  // name.
  EXPECT_EQ(settings::read(settings::player_name), "Steve");
  EXPECT_EQ(settings::read(settings::official_login), "真");
  auto stored = read_login_file();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->email, "玩家@example.com");
  EXPECT_EQ(stored->password, "new \"pass\"");
  // The search runs over the raw bytes: the file refers to a keyring entry and must not hold the
  // password in plain text.
  EXPECT_EQ(test::read_bytes(login_file()).find("pass"), std::string::npos);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(SettingsWindowTest, TickingTheLoginBoxShowsTheStoredAccountOnlyWhenThereIsOne) {
  settings::write(settings::player_name, "Steve");
  open([](const Controls& s) {
    tk::set_text(s.name_box, "typed");
    tk::driver::click(s.login_box);  // no login file: only the password box opens
    EXPECT_TRUE(tk::is_enabled(s.password_box));
    EXPECT_EQ(tk::text(s.name_label), "游戏名字");
    EXPECT_EQ(tk::text(s.name_box), "typed");

    // Written while the window is open, which shows that ticking the box reads the file anew and
    // does not rely on what was there at opening.
    write_base64_login("me@example.com", "cGFzcw==");
    tk::driver::click(s.login_box);  // unticked: back to the player name
    EXPECT_FALSE(tk::is_enabled(s.password_box));
    // The name comes from the settings again, so the unsaved "typed" is gone.
    EXPECT_EQ(tk::text(s.name_box), "Steve");
    tk::driver::click(s.login_box);
    EXPECT_EQ(tk::text(s.name_label), "帐号邮箱");
    EXPECT_EQ(tk::text(s.name_box), "me@example.com");
    EXPECT_EQ(tk::text(s.password_box), "pass");
    tk::driver::click(s.login_box);
    EXPECT_EQ(tk::text(s.name_label), "游戏名字");
    EXPECT_EQ(tk::text(s.password_box), "");
  });
  // A login file alone does not open the window in login mode.
  settings::write(settings::official_login, "假");
  open([](const Controls& s) { EXPECT_FALSE(tk::is_checked(s.login_box)); });
}

// Storing the account has to be tried before any setting is written. In the other order the
// settings file would already exist when the keyring fails, and the message that nothing changed
// would be untrue. The window stays open so that the user can choose otherwise.
TEST_F(SettingsWithoutKeyring, SavingWithLoginSaysSoAndStoresNothing) {
  const bool left_open = open([](const Controls& s) {
    tk::driver::click(s.login_box);
    tk::set_text(s.name_box, "me@example.com");
    tk::set_text(s.password_box, "secret");
    tk::driver::click(s.save);
  });
  EXPECT_TRUE(left_open);
  EXPECT_EQ(boxes(), std::vector<std::string>{"设置/没有可用的密钥环,正版帐号无法保存,设置没有改变"});
  EXPECT_FALSE(fs::exists(cfg_file()));
  EXPECT_FALSE(fs::exists(login_file()));
}

TEST_F(SettingsWindowTest, TheLoginTestSendsTheTypedAccount) {
  settings::write(settings::official_login, "真");
  // A different account in the file makes the check of the request body meaningful: it tells typed
  // values from stored ones.
  write_base64_login("stored@example.com", "c3RvcmVk");  // "stored"
  // The server answers only once the window has handled an event posted
  // before the click: proof that it kept painting during the request.
  std::promise<void> window_ran;
  std::shared_future<void> ran = window_ran.get_future().share();
  bool disabled_meanwhile = false;
  // Holds the answer back until the posted event below has run. If the window did not handle
  // events during the request, that would never happen in time.
  before_answer = [ran] { ran.wait_for(std::chrono::seconds(30)); };  // a bound only against a hang
  open([&](const Controls& s) {
    // Posted before the click, so it can only run once something handles events, which has to be
    // the waiting login test. It notes whether the window was disabled at that moment.
    tk::post([&disabled_meanwhile, &window_ran, w = s.window] {
      disabled_meanwhile = !tk::is_window_enabled(w);
      window_ran.set_value();
    });
    tk::set_text(s.name_box, "typed@example.com");
    tk::set_text(s.password_box, "typed pw");
    tk::driver::click(s.login_test);
    EXPECT_TRUE(tk::is_window_enabled(s.window));
  });
  // If the posted event is still waiting, it runs here, while the local variables it refers to
  // still exist.
  tk::driver::process_events();
  EXPECT_TRUE(disabled_meanwhile);  // no second click while it runs
  EXPECT_EQ(boxes(), std::vector<std::string>{"正版登录测试/测试登录成功"});
  // The sign-in request is the last one the server saw.
  const std::string body = served.server.requests().back().body;
  EXPECT_NE(body.find("\"username\": \"typed@example.com\""), std::string::npos) << body;
  EXPECT_NE(body.find("\"password\": \"typed pw\""), std::string::npos) << body;
  EXPECT_EQ(tk::driver::shown_message_boxes().front().buttons, std::vector<std::string>{"确认"});
}

TEST_F(SettingsWindowTest, AFailedLoginTestSaysSo) {
  const HttpTimeouts usual = http_timeouts();
  // Shorter limits let the server that delays its answer fail soon. They apply beyond this window,
  // so the usual ones are put back after the loop.
  set_http_timeouts({500, 1});
  answer = R"({"error":"ForbiddenOperationException","errorMessage":"Invalid credentials."})";
  answer_status = 403;
  // Three ways to fail with one message: a refusal with status 403, a port where nothing listens,
  // and an answer that arrives too late. The & that ends the third address keeps the path appended
  // by the launcher out of the delay value.
  const std::pair<const char*, std::string> servers[] = {
      {"error answer", served.url("/auth")},
      {"dead server", "http://127.0.0.1:" + std::to_string(test::closed_port())},
      {"silent server", served.url("/auth") + "?delay=3000&"},
  };
  for (const auto& [what, auth_server] : servers) {
    addresses.auth_server = auth_server;
    // Starts the record afresh, so each round is compared with its own single box.
    script_boxes({});
    open([](const Controls& s) {
      tk::driver::click(s.login_box);
      tk::driver::click(s.login_test);
    });
    EXPECT_EQ(boxes(), std::vector<std::string>{"正版登录测试/测试登录失败"}) << what;
  }
  set_http_timeouts(usual);

  // Clears the requests of the loop, so that the empty list below proves that an unticked login
  // box sends nothing.
  served.server.clear_requests();
  script_boxes({});
  open([](const Controls& s) { tk::driver::click(s.login_test); });
  EXPECT_EQ(boxes(), std::vector<std::string>{"正版登录测试/没有选择正版登录"});
  EXPECT_TRUE(served.server.requests().empty());
}

TEST_F(SettingsWindowTest, DeletingTheLoginRemovesFileAndKeyringEntry) {
  settings::write(settings::player_name, "Steve");
  settings::write(settings::official_login, "真");
  ASSERT_TRUE(save_login("me@example.com", "secret"));
  // Read before the deletion, because the name of the keyring entry is found only in this file.
  const std::string file = gb18030_to_utf8(test::read_bytes(login_file()));
  // The 8 is the length of "keyring:", so what remains is the name of the entry.
  const std::string entry = file.substr(file.find("keyring:") + 8);
  ASSERT_TRUE(keyring_lookup(entry));
  open([](const Controls& s) {
    tk::driver::click(s.delete_login);
    EXPECT_FALSE(tk::is_checked(s.login_box));
    EXPECT_FALSE(tk::is_enabled(s.password_box));
    EXPECT_EQ(tk::text(s.password_box), "");
    EXPECT_EQ(tk::text(s.name_box), "Steve");
    EXPECT_EQ(tk::text(s.name_label), "帐号邮箱");  // the label keeps its text
  });
  EXPECT_FALSE(fs::exists(login_file()));
  EXPECT_FALSE(keyring_lookup(entry));
  EXPECT_EQ(boxes(), std::vector<std::string>{"提示：/删除成功"});
  EXPECT_EQ(settings::read(settings::official_login), "真");  // only saving writes it
}

TEST_F(SettingsWindowTest, DeletingAVersionAsksFirst) {
  // The inner folder makes sure that deleting works on a version folder that is not empty.
  for (const char* name : {"a", "b", "c"}) fs::create_directories(version_dir(name) / "saves");
  // The answers are used up in order: the first click on delete is cancelled, the second
  // confirmed.
  script_boxes({tk::Answer::cancel, tk::Answer::ok});
  open([](const Controls& s) {
    tk::driver::pick_item(s.version_list, 2);
    tk::driver::click(s.delete_version);  // 取消
    EXPECT_EQ(items(s.version_list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(tk::selected_index(s.version_list), 2);
    tk::driver::click(s.delete_version);  // 确认
    EXPECT_EQ(items(s.version_list), (std::vector<std::string>{"a", "c"}));
    // The selection goes back to the first entry and does not stay at position 2, which would now
    // be c.
    EXPECT_EQ(tk::selected_index(s.version_list), 1);
  });
  EXPECT_FALSE(fs::exists(version_dir("b")));
  auto shown = tk::driver::shown_message_boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, "设置");
  EXPECT_EQ(shown[0].text, "你确认要删除此版本游戏吗\r\n将会删除.minecraft\\versions\\b");
  EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"确认", "取消"}));

  // With no version there is nothing to ask about, and the versions folder stays.
  fs::remove_all(version_dir("a"));
  fs::remove_all(version_dir("c"));
  // A confirming answer is ready, so if the window asked after all, the deletion would go ahead
  // and the checks below would notice.
  script_boxes({tk::Answer::ok});
  open([](const Controls& s) {
    tk::driver::click(s.delete_version);
    // With no version selected no rename window may open, which is why no callback is registered
    // for one.
    tk::driver::click(s.rename);
    tk::driver::click(s.own_dir);
    EXPECT_FALSE(tk::is_enabled(s.own_dir));
  });
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(fs::exists(versions_dir()));
  EXPECT_TRUE(fs::is_empty(versions_dir()));
}

TEST_F(SettingsWindowTest, DeletingALinkedVersionRemovesTheLinkNotItsTarget) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  fs::create_directories(version_dir("a"));
  // The file behind the link is what a recursive deletion that follows links would destroy.
  test::write_bytes(run_dir.path() / "outside" / "world.dat", "world");
  fs::create_directory_symlink(run_dir.path() / "outside", version_dir("linked"));
  script_boxes({tk::Answer::ok});
  open([](const Controls& s) {
    tk::driver::pick_item(s.version_list, 2);
    tk::driver::click(s.delete_version);
    EXPECT_EQ(items(s.version_list), std::vector<std::string>{"a"});
  });
  // symlink_status looks at the link itself. A plain exists follows it and would also be false for
  // a link left dangling.
  EXPECT_FALSE(fs::exists(fs::symlink_status(version_dir("linked"))));
  EXPECT_EQ(test::read_bytes(run_dir.path() / "outside" / "world.dat"), "world");
}

TEST_F(SettingsWindowTest, RenamingAVersion) {
  // The jar and the manifest carry the version's name, so a rename has to change these two file
  // names along with the folder.
  test::write_bytes(version_jar("1.7.2"), "jar");
  test::write_bytes(version_manifest("1.7.2"), "{}");
  fs::create_directories(version_dir("1.8"));
  open([](const Controls& s) {
    rename_to(s, "");  // closed without a name
    EXPECT_EQ(items(s.version_list), (std::vector<std::string>{"1.7.2", "1.8"}));
    // Refused names leave the selection alone, so each of these calls still acts on 1.7.2.
    rename_to(s, "1.8");  // taken
    rename_to(s, "../mine");
    rename_to(s, "mine");
    // The list is sorted again, which puts mine after 1.8, and the selection returns to the first
    // entry instead of following the renamed version.
    EXPECT_EQ(items(s.version_list), (std::vector<std::string>{"1.8", "mine"}));
    EXPECT_EQ(tk::selected_index(s.version_list), 1);
  });
  // Two boxes for four attempts: closing the window and a rename that works both stay silent.
  EXPECT_EQ(boxes(), (std::vector<std::string>{"设置/已经有名为1.8的游戏,请换一个名字",
                                               "设置/游戏名字不能含有/或\\,也不能是.或.."}));
  EXPECT_EQ(test::read_bytes(version_jar("mine")), "jar");
  EXPECT_EQ(test::read_bytes(version_manifest("mine")), "{}");
  EXPECT_FALSE(fs::exists(version_dir("1.7.2")));
  EXPECT_TRUE(fs::is_empty(version_dir("1.8")));
  // This is where "../mine" would have ended up, one level above the versions folder.
  EXPECT_FALSE(fs::exists(versions_dir().parent_path() / "mine"));
}

TEST_F(SettingsWindowTest, TheRenameWindowWantsAName) {
  fs::create_directories(version_dir("1.7.2"));
  tk::driver::when_shown(title, [](tk::WindowId w) {
    tk::ControlId save = tk::driver::find_control(w, "保存");
    tk::driver::click(save);  // empty box: nothing happens
    EXPECT_TRUE(tk::window_exists(w));
    tk::set_text(control_at(w, {105, 15, 100, 25}), "新 名字");
    tk::driver::click(save);
  });
  // Called directly, without the settings window: the result is the entered name, and a space or
  // non-ASCII characters in it are accepted.
  EXPECT_EQ(open_rename_window(0), "新 名字");
}

TEST_F(SettingsWindowTest, TheDirectoryChoicesFollowTheMarkerAndWriteItAtOnce) {
  // The prefixes a, b and c fix the order of the list, so the legacy version is the one selected
  // at opening and the others are entries 2 and 3.
  test::write_bytes(legacy_jar("a-legacy"), "");
  fs::create_directories(version_dir("b-manifest"));
  test::write_bytes(separate_dir_marker("c-own"), "");
  open([](const Controls& s) {
    // A legacy version disables both choices.
    EXPECT_FALSE(tk::is_enabled(s.shared_dir));
    EXPECT_FALSE(tk::is_enabled(s.own_dir));
    // Entry 3 is c-own, whose marker file exists, so its own folder is the selected choice. Entry
    // 2 has no marker and shows the shared one.
    tk::driver::pick_item(s.version_list, 3);
    EXPECT_TRUE(tk::is_enabled(s.own_dir));
    EXPECT_TRUE(tk::is_checked(s.own_dir));
    EXPECT_FALSE(tk::is_checked(s.shared_dir));
    tk::driver::pick_item(s.version_list, 2);
    EXPECT_TRUE(tk::is_checked(s.shared_dir));
    EXPECT_FALSE(tk::is_checked(s.own_dir));

    tk::driver::click(s.own_dir);
    EXPECT_TRUE(fs::exists(separate_dir_marker("b-manifest")));
    EXPECT_TRUE(tk::is_checked(s.own_dir));
    EXPECT_FALSE(tk::is_checked(s.shared_dir));
    tk::driver::pick_item(s.version_list, 3);
    tk::driver::click(s.shared_dir);
    // Choosing the shared folder deletes the marker straight away, before any saving.
    EXPECT_FALSE(fs::exists(separate_dir_marker("c-own")));
  });
  // Both stay as chosen though the window was closed without saving.
  EXPECT_EQ(test::read_bytes(separate_dir_marker("b-manifest")),
            utf8_to_gb18030("不要删除此文件,此文件用于brisklet的游戏目录设置判断"));
  EXPECT_FALSE(fs::exists(separate_dir_marker("c-own")));
  EXPECT_FALSE(fs::exists(separate_dir_marker("a-legacy")));
}

TEST_F(SettingsWindowTest, TheMainWindowAndAWrongJavaPathOpenIt) {
  settings::write(settings::first_run, "假");
  test::make_start_folders();
  fs::create_directories(version_dir("1.7.10"));
  fs::create_directories(version_dir("1.8"));
  EntryPoints entry = launcher_entry_points(addresses);
  tk::driver::when_shown("Brisklet", [&](tk::WindowId main) {
    // The settings button: a deletion there shows in the main list afterwards.
    tk::driver::when_shown(title, [](tk::WindowId w) {
      // No answer is scripted for the question this raises, so the test relies on the driver
      // confirming an unscripted box.
      tk::driver::click(find_controls(w).delete_version);
      tk::close_window(w);
    });
    // Returns after the settings window has closed, so the next line sees the main list as it was
    // refreshed afterwards.
    tk::driver::click(main_window().settings_button);
    EXPECT_EQ(items(main_window().version_list), std::vector<std::string>{"1.8"});

    // A launch with no Java opens it too.
    bool opened = false;
    // A second registration for the same title, this time for the window that the failed launch
    // should open.
    tk::driver::when_shown(title, [&](tk::WindowId w) {
      opened = true;
      tk::close_window(w);
    });
    // Only 1.8 is left, at position 1; without a selection the launch would not get as far as
    // looking for Java.
    tk::set_selected_index(main_window().version_list, 1);
    EXPECT_FALSE(entry.launch_selected_version());
    EXPECT_TRUE(opened);
    tk::close_window(main);
  });
  run_launcher(addresses, entry);
  // Only the last box counts here, since the question about deleting was recorded before it.
  EXPECT_EQ(boxes().back(), "设置/java路径有误,是否已经安装java?");
}

TEST_F(SettingsWindowTest, TheAccountKindIsChosenAndSaved) {
  settings::write(settings::player_name, "Steve");
  write_base64_login("me@example.com", "cGFzcw==");
  open([](const Controls& s) {
    const tk::ControlId microsoft = control_at(s.window, microsoft_rect);
    const tk::ControlId server_kind = control_at(s.window, server_kind_rect);
    EXPECT_TRUE(tk::is_enabled(microsoft));
    EXPECT_FALSE(tk::is_checked(microsoft));  // files from before the choice mean the account server
    EXPECT_TRUE(tk::is_checked(server_kind));
    // The reason line stays blank as long as the addresses carry a client ID; the test that clears
    // the ID shows the other case.
    EXPECT_EQ(tk::text(control_at(s.window, reason_rect)), "");

    tk::driver::click(s.login_box);
    EXPECT_EQ(tk::text(s.name_box), "me@example.com");
    tk::driver::click(microsoft);  // no e-mail or password for Microsoft
    EXPECT_TRUE(tk::is_checked(microsoft));
    EXPECT_FALSE(tk::is_checked(server_kind));
    EXPECT_FALSE(tk::is_enabled(s.password_box));
    EXPECT_FALSE(tk::is_enabled(control_at(s.window, server_box_rect)));
    EXPECT_EQ(tk::text(s.name_label), "游戏名字");
    EXPECT_EQ(tk::text(s.name_box), "Steve");
    tk::driver::click(s.save);
  });
  EXPECT_EQ(settings::read(settings::login_kind), "微软");
  EXPECT_EQ(settings::read(settings::official_login), "真");
  // Switching to Microsoft put the player name back into the name box, so saving must keep Steve
  // and not store the e-mail.
  EXPECT_EQ(settings::read(settings::player_name), "Steve");

  open([](const Controls& s) {
    EXPECT_TRUE(tk::is_checked(control_at(s.window, microsoft_rect)));
    EXPECT_TRUE(tk::is_checked(s.login_box));
    tk::driver::click(control_at(s.window, server_kind_rect));
    EXPECT_TRUE(tk::is_enabled(s.password_box));
    // Going back to the account server brings up the stored e-mail again, so choosing Microsoft
    // and saving did not remove the login file.
    EXPECT_EQ(tk::text(s.name_box), "me@example.com");
    tk::set_text(control_at(s.window, server_box_rect), "http://127.0.0.1:9/no-server");
    tk::driver::click(s.save);  // refused: the window stays and nothing is written
    tk::set_text(control_at(s.window, server_box_rect), "");
    tk::driver::click(s.save);  // no address: the old account service
  });
  // Exactly one box for two saves: the bad address is reported, and the empty one is accepted
  // silently.
  EXPECT_EQ(boxes(), std::vector<std::string>{"设置/外置登录服务器地址无效,设置没有改变"});
  EXPECT_EQ(settings::read(settings::login_kind), "外置");
  EXPECT_EQ(settings::read(settings::account_server), "");
}

TEST_F(SettingsWindowTest, AnAccountServerIsNamedAndTestedAtItsRoot) {
  const std::string address = served.url("/skins");
  settings::write(settings::official_login, "真");
  settings::write(settings::account_server, address);
  write_base64_login("me@example.com", "cGFzcw==");
  open([&](const Controls& s) {
    EXPECT_EQ(tk::text(control_at(s.window, server_box_rect)), address);
    tk::driver::click(s.login_test);
    // The name comes from the document at /ygg/, reached through the header of /skins.
    EXPECT_EQ(tk::text(control_at(s.window, reason_rect)), "外置登录服务器:皮肤站");
    tk::driver::click(s.save);
  });
  EXPECT_EQ(boxes(), std::vector<std::string>{"正版登录测试/测试登录成功"});
  std::vector<std::string> targets;
  for (const auto& r : served.server.requests()) targets.push_back(r.target);
  // The test, then the check at saving.
  EXPECT_EQ(targets, (std::vector<std::string>{"/skins", "/ygg/", "/ygg/authserver/authenticate", "/skins", "/ygg/"}));
  // The address is stored as typed and not as the resolved /ygg/, so each use looks up the header
  // again.
  EXPECT_EQ(settings::read(settings::account_server), address);
}

TEST_F(SettingsWindowTest, ABuildWithoutClientIdShowsMicrosoftDisabledWithTheReason) {
  // The stored choice is one this build cannot offer, so the window has to fall back to the
  // account server.
  settings::write(settings::login_kind, "微软");
  addresses.microsoft_client_id.clear();
  open([](const Controls& s) {
    EXPECT_FALSE(tk::is_enabled(control_at(s.window, microsoft_rect)));
    EXPECT_FALSE(tk::is_checked(control_at(s.window, microsoft_rect)));
    EXPECT_TRUE(tk::is_checked(control_at(s.window, server_kind_rect)));
    EXPECT_EQ(tk::text(control_at(s.window, reason_rect)), "这个版本的启动器编译时没有设置微软应用ID,无法使用微软登录");
  });
}

// A Microsoft sign-in from the login test leaves its refresh token in the
// keyring and nowhere else; deleting the login removes every secret.
TEST_F(SettingsWindowTest, SecretsStayInTheKeyringAndDeletingRemovesThemAll) {
  // Each token has a value of its own, so a leak found below names the step it came from. The
  // interval of 1 is in seconds and keeps the wait between polls short.
  microsoft_answers = {
      {"/msa/devicecode", R"({"device_code":"dev","user_code":"CODE-1","verification_uri":"https://ms.example/link",)"
                          R"("interval":1,"expires_in":900})"},
      {"/msa/token", R"({"access_token":"ms-secret","refresh_token":"refresh-secret"})"},
      {"/xbl/authenticate", R"({"Token":"xbl-secret","DisplayClaims":{"xui":[{"uhs":"h"}]}})"},
      {"/xsts/authorize", R"({"Token":"xsts-secret","DisplayClaims":{"xui":[{"uhs":"h"}]}})"},
      {"/game/login_with_xbox", R"({"access_token":"game-secret"})"},
  };
  // A served file and not an entry in the map, because the handler for /game covers only POST
  // requests.
  served.add("game/profile", R"({"id":"0123abcd","name":"Alex"})");
  settings::write(settings::official_login, "真");
  settings::write(settings::login_kind, "微软");
  // Puts a second secret beside the refresh token, so the deletion at the end has to remove both
  // kinds.
  ASSERT_TRUE(save_login("me@example.com", "password-secret")) << "no Secret Service reachable";
  const std::string login_text = gb18030_to_utf8(test::read_bytes(login_file()));
  const std::string password_entry = login_text.substr(login_text.find("keyring:") + 8);

  std::vector<std::string> code_window_texts;
  // Only reads the texts. The window needs no click, because /msa/token hands out its tokens at
  // the first poll.
  tk::driver::when_shown("微软登录", [&](tk::WindowId w) {
    for (tk::ControlId c : tk::driver::controls(w)) code_window_texts.push_back(tk::text(c));
  });
  std::vector<std::string> settings_texts;
  open([&](const Controls& s) {
    tk::driver::click(s.login_test);
    // Collected after the login test and before saving, since saving closes the window and its
    // controls could no longer be read.
    for (tk::ControlId c : tk::driver::controls(s.window)) settings_texts.push_back(tk::text(c));
    tk::driver::click(s.save);
  });
  EXPECT_EQ(boxes(), std::vector<std::string>{"正版登录测试/测试登录成功"});
  EXPECT_NE(std::find(code_window_texts.begin(), code_window_texts.end(), "CODE-1"), code_window_texts.end());
  EXPECT_EQ(microsoft_refresh_token(), "refresh-secret");

  std::string shown;
  for (const auto& texts : {code_window_texts, settings_texts, boxes()})
    for (const std::string& t : texts) shown += t + "\n";
  // Read after saving, when the window has written its settings.
  const std::string cfg = gb18030_to_utf8(test::read_bytes(cfg_file()));
  for (const char* secret :
       {"ms-secret", "refresh-secret", "xbl-secret", "xsts-secret", "game-secret", "password-secret"}) {
    EXPECT_EQ(cfg.find(secret), std::string::npos) << secret;
    EXPECT_EQ(shown.find(secret), std::string::npos) << secret;
    EXPECT_EQ(login_text.find(secret), std::string::npos) << secret;
  }

  script_boxes({});
  // The login kind is still Microsoft here, yet the stored password of the other kind has to go as
  // well.
  open([](const Controls& s) { tk::driver::click(s.delete_login); });
  EXPECT_EQ(boxes(), std::vector<std::string>{"提示：/删除成功"});
  EXPECT_FALSE(microsoft_refresh_token());
  EXPECT_FALSE(keyring_lookup(password_entry));
  EXPECT_FALSE(fs::exists(login_file()));
}
