/*
 * Drives launch_selected_version without a window by handing it callbacks that write down what the
 * launch asks or shows. The tests compare that record as a whole, so an extra question, a missing
 * one or a changed order fails them. Run folder and settings are prepared before each test, and
 * logins are pointed at a local port where no answer is expected. A launch returns true only in
 * the test where nothing is missing.
 */
#include "launch/launch.h"

#include <gtest/gtest.h>

#include "base/installed_versions.h"
#include "base/settings_store.h"
#include "base/json_members.h"
#include "test_support.h"

using namespace brisklet;

namespace {

// Answers the launch's questions as the test says and records every one, in order.
struct RecordingPrompts {
  std::string selection;
  bool answer = false;
  std::vector<std::string> asked;
  std::vector<std::vector<BatchItem>> fetched;

  // The callbacks hold a pointer to this object, so it must stay in place and outlive the launch
  // that uses them.
  LaunchPrompts prompts() {
    LaunchPrompts p;
    p.selected_version = [this] {
      asked.push_back("selection");
      return selection;
    };
    // Title and text are joined by a slash into one entry, the form in which the expected lists
    // spell a warning.
    p.warn = [this](const std::string& title, const std::string& text) { asked.push_back(title + "/" + text); };
    p.ask = [this](const std::string& title, const std::string& text) {
      asked.push_back("ask " + title + "/" + text);
      return answer;
    };
    // Nothing is downloaded here: the list is kept for the test to look at, and the files stay
    // missing.
    p.fetch_files = [this](const std::vector<BatchItem>& files) {
      asked.push_back("fetch");
      fetched.push_back(files);
    };
    p.open_settings = [this] { asked.push_back("settings"); };
    return p;
  }
};

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_run_directory(run_dir.path());
    settings::write(settings::first_run, "假");
    test::prepare_launch();
  }

  // An old-form version whose jar is the test game and that needs no library.
  static void install_version(const std::string& name) {
    test::write_bytes(version_manifest(name), Json{{"id", name},
                                                   {"mainClass", "net.minecraft.client.main.Main"},
                                                   {"minecraftArguments", "--username ${auth_player_name}"},
                                                   {"libraries", Json::array()}}
                                                  .dump());
    // copy_file creates no folders, so the version's folder has to exist by now; the manifest is
    // therefore written first.
    std::filesystem::copy_file(TEST_GAME_JAR, version_jar(name));
  }

  bool launch(RecordingPrompts& recording) {
    // Nothing answers on the discard port: a login asked for fails at once.
    return launch_selected_version(addresses_on("http://127.0.0.1:9"), recording.prompts());
  }

  test::TempRunDir run_dir;
};

}  // namespace

// Each check stops the launch before the next one is asked: the login before
// the selection, the selection before Java, Java before the version's kind
// and its parent, the files before the start.
TEST_F(LaunchTest, ChecksComeInTheirOrder) {
  install_version("v");
  test::write_bytes(version_manifest("orphan"), Json{{"id", "orphan"}, {"inheritsFrom", "absent"}}.dump());
  test::write_bytes(version_manifest("lacking"),
                    Json{{"id", "lacking"},
                         {"mainClass", "Main"},
                         {"libraries", {{{"name", "a:b:1"}, {"url", "http://127.0.0.1:9/"}}}}}
                        .dump());
  std::filesystem::copy_file(TEST_GAME_JAR, version_jar("lacking"));
  const std::string no_java = "设置/java路径有误,是否已经安装java?";
  struct Case {
    bool official_login;
    std::string selection, java_path;
    std::vector<std::string> asked;
  };
  // Each row fails at one check and lists everything asked up to that point. In the first row
  // version and Java are both good, yet "selection" is absent because the failed login came before
  // it. In the last row the library a:b:1 is not on disk, so the launch ends at "fetch".
  const Case cases[] = {
      {true, "v", test::real_java(), {"警告/登录失败"}},
      {false, "", test::real_java(), {"selection", "警告/没有选择游戏,请选择或点击更新按钮更新游戏"}},
      {false, "v", "", {"selection", no_java, "settings"}},
      {false, "v", (run_dir.path() / "absent-java").string(), {"selection", no_java, "settings"}},
      {false, "orphan", test::real_java(), {"selection", "警告/此版本需要先安装版本absent"}},
      {false, "lacking", test::real_java(), {"selection", "fetch"}},
  };
  for (const Case& c : cases) {
    // Both settings are written for each row, since they persist and would otherwise carry over
    // from the row before.
    settings::write(settings::official_login, c.official_login ? "真" : "假");
    settings::write(settings::java_path, c.java_path);
    RecordingPrompts recording;
    recording.selection = c.selection;
    EXPECT_FALSE(launch(recording)) << c.selection;
    EXPECT_EQ(recording.asked, c.asked) << c.selection;
  }
}

// The Microsoft sign-in's own reason follows "登录失败"; a build without a
// client id does not try.
TEST_F(LaunchTest, AFailedMicrosoftSignInSaysWhy) {
  install_version("v");
  settings::write(settings::official_login, "真");
  settings::write(settings::login_kind, settings::microsoft_login);
  RecordingPrompts recording;
  recording.selection = "v";
  EXPECT_FALSE(launch(recording));
  // Comparing the whole list also shows that the version was never asked for after the failed
  // sign-in.
  EXPECT_EQ(recording.asked, std::vector<std::string>{"警告/登录失败:无法从微软登录服务取得登录代码"});

  RecordingPrompts without_id;
  Addresses addresses = addresses_on("http://127.0.0.1:9");
  // The server address stays the same as in the first half, so only the empty client id can
  // account for the different reason.
  addresses.microsoft_client_id.clear();
  EXPECT_FALSE(launch_selected_version(addresses, without_id.prompts()));
  EXPECT_EQ(without_id.asked,
            std::vector<std::string>{"警告/登录失败:这个版本的启动器编译时没有设置微软应用ID,无法使用微软登录"});
}

TEST_F(LaunchTest, AVersionWithEverythingInPlaceStartsWithoutAsking) {
  install_version("v");
  RecordingPrompts recording;
  recording.selection = "v";
  EXPECT_TRUE(launch(recording));
  // The selection is the only entry: no warning, no fetch and no trip to the settings came before
  // the start.
  EXPECT_EQ(recording.asked, std::vector<std::string>{"selection"});
}

TEST_F(LaunchTest, TheMissingLibrariesGoToTheBatchWithTheirAddresses) {
  test::write_bytes(version_manifest("lacking"),
                    Json{{"id", "lacking"},
                         {"mainClass", "Main"},
                         {"libraries", {{{"name", "a:b:1"}, {"url", "http://127.0.0.1:9/lib/"}}}}}
                        .dump());
  std::filesystem::copy_file(TEST_GAME_JAR, version_jar("lacking"));
  RecordingPrompts recording;
  recording.selection = "lacking";
  // Handing the files to the batch ends this launch; it does not go on to start the game.
  EXPECT_FALSE(launch(recording));
  ASSERT_EQ(recording.fetched.size(), 1u);
  ASSERT_EQ(recording.fetched[0].size(), 1u);
  // The library name a:b:1 splits into group, artifact and version, giving a/b/1/b-1.jar. The same
  // relative path is appended to the library's own address and to the libraries folder.
  EXPECT_EQ(recording.fetched[0][0].name, "a/b/1/b-1.jar");
  EXPECT_EQ(recording.fetched[0][0].url, "http://127.0.0.1:9/lib/a/b/1/b-1.jar");
  EXPECT_EQ(recording.fetched[0][0].target, libraries_dir() / "a/b/1/b-1.jar");
}
