#include "launch/launch.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QTimer>
#include <thread>

#include "base/file_io.h"
#include "base/json_doc.h"
#include "base/settings_store.h"
#include "base/text_codec.h"
#include "downloads/login.h"
#include "launch/manifest.h"
#include "net_test_support.h"
#include "shell/launcher_entry_points.h"
#include "shell/startup.h"
#include "toolkit/test_driver.h"

using namespace brisklet;

namespace {

// What the test game recorded about its start.
struct GameRun {
  std::string kind, cwd, appdata, classpath, library_path;
  std::vector<std::string> args;
  std::string arg_after(const std::string& option) const {
    auto it = std::find(args.begin(), args.end(), option);
    return it == args.end() || it + 1 == args.end() ? "<none>" : *(it + 1);
  }
};

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    served.server.post("/auth/authenticate", [this](const httplib::Request&, httplib::Response& r) {
      for (int i = 0; i < 1000 && !answer_login; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      r.set_content(R"({"accessToken":"tok","selectedProfile":{"id":"uuid-1","name":"Notch"},)"
                    R"("user":{"properties":[{"name":"twitch_access_token","value":"tw"}]}})",
                    "application/json");
    });
    ASSERT_NE(served.server.start(), 0);
    addresses = addresses_on(served.server.base_url());
    set_run_directory(run_dir.path());
    setenv("APPDATA", (run_dir.path() / "appdata").c_str(), 1);
    settings::write(settings::first_run, "假");
    settings::write(settings::java_path, java());
    settings::write(settings::max_memory_mb, "256");
    settings::write(settings::player_name, "Steve");
    tk::driver::script_message_boxes({});
  }
  void TearDown() override { tk::driver::reset(); }

  static std::string java() {
    for (const char* candidate : {"/usr/lib/jvm/java-17-openjdk-amd64/bin/java", "/usr/bin/java"})
      if (std::filesystem::exists(candidate)) return candidate;
    return "java";
  }

  // A manifest version shaped like the real 1.7.10, with every library in place.
  void install_manifest_version(const std::string& name) {
    JsonDoc doc;
    doc.parse(read_file(std::string(FIXTURES_DIR) + "/vendor/1.7.10.json").value());
    doc.set_text("minecraftArguments", doc.get_text("minecraftArguments") + " --session ${auth_session}");
    test::write_bytes(version_manifest(name), doc.to_json());
    std::filesystem::copy_file(TEST_GAME_JAR, version_jar(name));
    for (const LibraryRef& ref : read_manifest(name, addresses).missing) {
      std::filesystem::create_directories((libraries_dir() / ref.rel_path).parent_path());
      std::filesystem::copy_file(TEST_GAME_JAR, libraries_dir() / ref.rel_path);
    }
  }

  // Starts the launcher, selects `version` and presses the launch button.
  bool launch(const std::string& version) {
    std::filesystem::create_directories(versions_dir());
    int index = 0;
    auto names = std::vector<std::string>{};
    for (const auto& e : std::filesystem::directory_iterator(versions_dir())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end(), [](auto& a, auto& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == version) index = int(i) + 1;
    settings::write(settings::selected_version, std::to_string(index));
    bool started = false;
    EntryPoints entry = launcher_entry_points(addresses);
    tk::driver::when_shown("Brisklet", [&](tk::WindowId w) {
      started =
          launch_selected_version(addresses, {w, main_window().version_list, [&](tk::WindowId) { ++settings_opened; }});
      tk::close_window(w);
    });
    run_launcher(addresses, entry);
    return started;
  }

  GameRun game_run() {
    const Path output = run_dir.path() / "game-output.txt";
    for (int i = 0; i < 1500 && !std::filesystem::exists(output); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    GameRun run;
    std::string text = test::read_bytes(output);
    std::filesystem::remove(output);
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string line = text.substr(start, end - start);
      std::string key = line.substr(0, line.find('=')), value = line.substr(line.find('=') + 1);
      if (key == "kind")
        run.kind = value;
      else if (key == "cwd")
        run.cwd = value;
      else if (key == "appdata")
        run.appdata = value;
      else if (key == "classpath")
        run.classpath = value;
      else if (key == "library_path")
        run.library_path = value;
      else if (key == "arg")
        run.args.push_back(value);
    }
    return run;
  }

  std::vector<std::string> box_texts() {
    std::vector<std::string> texts;
    for (const auto& b : tk::driver::shown_message_boxes()) texts.push_back(b.title + "/" + b.text);
    return texts;
  }

  int login_requests() {
    int n = 0;
    for (const auto& r : served.server.requests()) n += r.target == "/auth/authenticate";
    return n;
  }

  std::atomic<bool> answer_login{true};  // false: the login waits (at most ten seconds); outlives the server
  test::ServedFolder served;
  test::TempRunDir run_dir;
  Addresses addresses;
  int settings_opened = 0;
};

}  // namespace

TEST_F(LaunchTest, OfflineManifestStartFillsThePlaceholders) {
  install_manifest_version("1.7.10");
  ASSERT_TRUE(launch("1.7.10"));
  GameRun run = game_run();
  EXPECT_EQ(run.kind, "manifest");
  EXPECT_EQ(run.cwd, run_dir.path().string());
  EXPECT_EQ(run.appdata, run_dir.path().string() + "/");
  EXPECT_EQ(getenv("APPDATA"), (run_dir.path() / "appdata").string());  // ours is untouched
  EXPECT_EQ(run.library_path, ".minecraft/natives");
  EXPECT_EQ(run.arg_after("--username"), "Steve");
  EXPECT_EQ(run.arg_after("--version"), "1.7.10");
  EXPECT_EQ(run.arg_after("--gameDir"), ".minecraft");
  EXPECT_EQ(run.arg_after("--assetsDir"), ".minecraft/assets");
  EXPECT_EQ(run.arg_after("--assetIndex"), "legacy");
  EXPECT_EQ(run.arg_after("--userProperties"), "{}");
  EXPECT_EQ(run.arg_after("--userType"), "legacy");
  EXPECT_EQ(run.arg_after("--accessToken"), "${auth_access_token}");  // offline: left as written
  EXPECT_EQ(run.arg_after("--session"), "${auth_session}");
  EXPECT_EQ(std::count(run.classpath.begin(), run.classpath.end(), ':'), 29);
  EXPECT_TRUE(box_texts().empty());
}

TEST_F(LaunchTest, AVersionWithItsOwnFolderAndASpaceInItsName) {
  install_manifest_version("我的 1.7.10");
  test::write_bytes(separate_dir_marker("我的 1.7.10"), "");
  ASSERT_TRUE(launch("我的 1.7.10"));
  GameRun run = game_run();
  EXPECT_EQ(run.arg_after("--version"), "我的 1.7.10");
  EXPECT_EQ(run.arg_after("--gameDir"), ".minecraft/versions/我的 1.7.10");
}

TEST_F(LaunchTest, LegacyVersionStartsTheOldWay) {
  std::filesystem::create_directories(version_dir("old"));
  std::filesystem::copy_file(TEST_GAME_JAR, legacy_jar("old"));
  test::write_bytes(version_manifest("old"), "{\"mainClass\":\"ignored\"}");
  ASSERT_TRUE(launch("old"));
  GameRun run = game_run();
  EXPECT_EQ(run.kind, "legacy");
  EXPECT_EQ(run.args, std::vector<std::string>{"Steve"});
  EXPECT_EQ(run.classpath, legacy_jar("old").string() + ":" + (version_dir("old") / "lwjgl.jar").string() + ":" +
                               (version_dir("old") / "lwjgl_util.jar").string() + ":" +
                               (version_dir("old") / "jinput.jar").string());
  EXPECT_EQ(run.library_path, (version_dir("old") / "natives").string());
}

TEST_F(LaunchTest, OnlineStartUsesTheSession) {
  install_manifest_version("1.7.10");
  settings::write(settings::official_login, "真");
  test::write_bytes(login_file(), "me@example.com|cGFzcw==");
  ASSERT_TRUE(launch("1.7.10"));
  GameRun run = game_run();
  EXPECT_EQ(run.arg_after("--username"), "Notch");
  EXPECT_EQ(run.arg_after("--uuid"), "uuid-1");
  EXPECT_EQ(run.arg_after("--accessToken"), "tok");
  EXPECT_EQ(run.arg_after("--session"), "tok");
  EXPECT_EQ(run.arg_after("--userProperties"), R"({"twitch_access_token":["tw"]})");
}

TEST_F(LaunchTest, ChecksComeInTheirOrder) {
  // A failed login is reported even with no version selected.
  settings::write(settings::official_login, "真");
  EXPECT_FALSE(launch("none"));
  settings::write(settings::official_login, "假");
  EXPECT_FALSE(launch("none"));
  install_manifest_version("1.7.10");
  settings::write(settings::java_path, "");
  EXPECT_FALSE(launch("1.7.10"));
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"警告/登录失败", "警告/没有选择游戏,请选择或点击更新按钮更新游戏",
                                                   "设置/java路径有误,是否已经安装java?"}));
  EXPECT_EQ(settings_opened, 1);
}

TEST_F(LaunchTest, AJavaThatCannotRunIsNotAStartedGame) {
  install_manifest_version("1.7.10");
  test::write_bytes(run_dir.path() / "not-java", "plain text, not executable");
  settings::write(settings::java_path, (run_dir.path() / "not-java").string());
  EXPECT_FALSE(launch("1.7.10"));
  EXPECT_EQ(box_texts(), std::vector<std::string>{"设置/java路径有误,是否已经安装java?"});
  EXPECT_EQ(settings_opened, 1);
}

TEST_F(LaunchTest, ASecondClickDuringTheLoginStartsNoSecondLaunch) {
  settings::write(settings::official_login, "真");
  test::write_bytes(login_file(), "me@example.com|cGFzcw==");
  answer_login = false;
  // While the login waits for its answer, the player clicks again.
  QTimer player;
  QObject::connect(&player, &QTimer::timeout, [&] {
    if (answer_login || login_requests() == 0) return;
    tk::driver::click(main_window().launch_button);
    answer_login = true;
  });
  player.start(10);
  tk::driver::when_shown("Brisklet", [&](tk::WindowId w) {
    tk::driver::click(main_window().launch_button);
    tk::close_window(w);
  });
  run_launcher(addresses, launcher_entry_points(addresses));
  EXPECT_TRUE(answer_login);
  EXPECT_EQ(login_requests(), 1);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"警告/没有选择游戏,请选择或点击更新按钮更新游戏"});
}

TEST_F(LaunchTest, TheLoginRequestKeepsWindowsPainted) {
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(10);
  authenticate(addresses_on(served.server.base_url()), "a", "b");  // answers at once
  Addresses slow = addresses;
  slow.auth_server = served.url("/auth") + "?delay=600&";
  authenticate(slow, "a", "b");
  EXPECT_GT(ticks, 20);
}
