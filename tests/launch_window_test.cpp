/*
 * Runs the whole launcher with its real windows, a local server and a small test game that writes
 * down how it was started. A test installs a version on disk or describes one on the server, then
 * launch() selects it, opens the launcher and starts it from the main window. game_run()
 * afterwards reads the game's record, while box_texts() gives the messages the player saw.
 * Versions made by modern_manifest need two launches, one that fetches their files and one that
 * starts. Message boxes add up over a test, whereas each game record is removed once read.
 */
#include "launch/launch_window.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/sha.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "accounts/login.h"
#include "base/document_limit.h"
#include "base/json_members.h"
#include "base/settings_store.h"
#include "base/text_codec.h"
#include "downloads/batch_window.h"
#include "environment.h"
#include "fixture_files.h"
#include "game_start.h"
#include "launch/old_form_manifest.h"
#include "net_test_support.h"
#include "platform/file_io.h"
#include "platform/java_detection.h"
#include "platform/path_text.h"
#include "platform/system_name.h"
#include "sha1_hex.h"
#include "shell/entry_points_window.h"
#include "shell/startup_window.h"
#include "stand_in_java.h"
#include "this_system.h"
#include "toolkit/test_driver.h"
#include "ui_timer.h"
#include "zip_support.h"

using namespace brisklet;

namespace {

// What the test game recorded about its start.
struct GameRun {
  std::string kind, cwd, appdata, classpath, library_path, log_config;
  std::vector<std::string> args;
  std::string arg_after(const std::string& option) const {
    auto it = std::find(args.begin(), args.end(), option);
    return it == args.end() || it + 1 == args.end() ? "<none>" : *(it + 1);
  }
};

// A path below the run folder as the launcher shows it: with this system's separator.
std::string shown_path(const std::string& path) { return utf8_of_path(path_from_utf8(path)); }

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    served.server.post("/auth/authenticate", [this](const httplib::Request&, httplib::Response& r) {
      // Holds the answer back while answer_login is false, for at most 1000 waits of 10 ms, so a
      // test that never releases it still ends.
      for (int i = 0; i < 1000 && !answer_login; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      r.set_content(R"({"accessToken":"tok","selectedProfile":{"id":"uuid-1","name":"Notch"},)"
                    R"("user":{"properties":[{"name":"twitch_access_token","value":"tw"}]}})",
                    "application/json");
    });
    ASSERT_NE(served.server.start(), 0);
    // The addresses are built from the server's base address, so the server has to be running
    // first.
    addresses = addresses_on(served.server.base_url());
    set_run_directory(run_dir.path());
    test::set_environment("APPDATA", (run_dir.path() / "appdata").string());
    settings::write(settings::first_run, "假");
    test::prepare_launch();
    tk::driver::script_message_boxes({});
  }
  void TearDown() override {
    tk::driver::reset();
    // One test points JAVA_HOME at a Java of its own; left set, it could change which Java later
    // tests find.
    test::unset_environment("JAVA_HOME");
  }

  // A manifest version shaped like the real 1.7.10, with every library in place.
  void install_manifest_version(const std::string& name) {
    using Json = nlohmann::ordered_json;
    Json doc = Json::parse(test::vendor_fixture("1.7.10.json"));
    // The extra option makes the game's record show what auth_session was filled with.
    doc["minecraftArguments"] = doc["minecraftArguments"].get<std::string>() + " --session ${auth_session}";
    // Every library is our small jar, so the manifest gives its size and digest.
    const int64_t jar_size = int64_t(std::filesystem::file_size(TEST_GAME_JAR));
    const std::string jar_sha1 = test::sha1_hex(test::read_bytes(TEST_GAME_JAR));
    const Json::json_pointer artifact("/downloads/artifact");
    for (Json& library : doc["libraries"]) {
      // Libraries that give no artifact size are left as they are, so the loop adds no download
      // entry the manifest did not have.
      if (!library.contains(artifact / "size") || library[artifact / "size"].is_null()) continue;
      library[artifact / "size"] = jar_size;
      library[artifact / "sha1"] = jar_sha1;
    }
    test::write_bytes(version_manifest(name), doc.dump());
    std::filesystem::copy_file(TEST_GAME_JAR, version_jar(name));
    // The launcher's own reading of the manifest decides which files are needed on this system and
    // where they go. It is asked after the manifest is written with the new digests, so each
    // copied jar matches its entry.
    for (const BatchItem& library : read_manifest(name, addresses).missing) {
      std::filesystem::create_directories(library.target.parent_path());
      std::filesystem::copy_file(TEST_GAME_JAR, library.target);
    }
  }

  // Starts the launcher, selects `version` and presses the launch button.
  bool launch(const std::string& version) {
    // Without the folder, directory_iterator below would throw for a test that has installed
    // nothing.
    std::filesystem::create_directories(versions_dir());
    int index = 0;
    auto names = std::vector<std::string>{};
    for (const auto& e : std::filesystem::directory_iterator(versions_dir()))
      names.push_back(utf8_of_path(e.path().filename()));
    // The setting holds a position in the launcher's list, not a name, so this order has to agree
    // with the order the launcher lists versions in, which ignores case.
    std::sort(names.begin(), names.end(), [](auto& a, auto& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == version) index = int(i) + 1;
    settings::write(settings::selected_version, std::to_string(index));
    bool started = false;
    EntryPoints entry = launcher_entry_points(addresses);
    entry.check_for_update = {};  // no update server here
    // The callback is registered before run_launcher because that call returns only after the
    // window is closed, which the callback does itself once the launch has been tried. That makes
    // it fine to capture started by reference.
    tk::driver::when_shown("Brisklet", [&](tk::WindowId w) {
      started =
          launch_from_window(addresses, {w, main_window().version_list, [&](tk::WindowId) { ++settings_opened; }});
      tk::close_window(w);
    });
    run_launcher(addresses, entry);
    return started;
  }

  // Waits up to 1500 times 10 ms for the game's record, since the game is a process of its own and
  // may write after launch() has returned. If nothing arrives, all fields stay empty and the
  // caller's comparisons fail.
  GameRun game_run() {
    const Path output = run_dir.path() / "game-output.txt";
    // Read until there is a record: under Wine the last one's removal may
    // still be under way when the next game starts.
    std::string text;
    for (int i = 0; i < 1500 && (text = test::read_bytes(output)).empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    GameRun run;
    // Removed once read, so that the next call waits for a new record and does not take this one
    // for it.
    std::filesystem::remove(output);
    size_t start = 0;
    // Only lines ended by a newline are taken; a last line still without one is dropped.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string line = text.substr(start, end - start);
      // Splits at the first equals sign only, so an argument that contains one stays whole:
      // "arg=-Da=b" gives the key "arg" and the value "-Da=b".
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
      else if (key == "log_config")
        run.log_config = value;
      else if (key == "arg")
        run.args.push_back(value);
    }
    return run;
  }

  // Serves `bytes` and describes them as a manifest's download entry.
  Json served_file(const std::string& name, const std::string& bytes) {
    served.add("files/" + name, bytes);
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    // Two hex digits for each of the 20 digest bytes and a final zero. Each snprintf writes two
    // digits and a zero, and the next one overwrites that zero.
    char hex[2 * SHA_DIGEST_LENGTH + 1];
    for (int i = 0; i < SHA_DIGEST_LENGTH; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return {{"url", served.url("/files/" + name)}, {"sha1", hex}, {"size", bytes.size()}};
  }

  // A modern version of our own on the development server: the test game as
  // its jar, a library, a native archive by classifier, a logging
  // configuration and an asset index with two objects.
  Json modern_manifest(const std::string& name) {
    // Rules for this system apply; those for the other do not.
    const std::string here = test::vendor_os_name(), elsewhere = here == "linux" ? "windows" : "linux";
    const Path work = run_dir.path() / "work";
    std::filesystem::create_directories(work);
    // META-INF is packed next to the library so that the exclusion in the manifest's extract entry
    // has something to leave out.
    test::make_zip(work / "native.jar", {{"META-INF/MANIFEST.MF", "x"}, {"libgame.so", "native code"}});
    const std::string object = "asset bytes";
    Json index_object = served_file("object", object);
    const std::string hash = index_object["sha1"];
    // Objects are addressed by digest, below a folder named after its first two digits, so the
    // bytes are served a second time under that address.
    served.add("assets/" + hash.substr(0, 2) + "/" + hash, object);
    // Both names carry the same digest, which lets a test check that shared content is requested
    // once.
    Json index = {{"objects",
                   {{"icons/a.png", {{"hash", hash}, {"size", object.size()}}},
                    {"icons/same.png", {{"hash", hash}, {"size", object.size()}}}}}};

    // The size and digest come from the served bytes themselves, so the download passes its checks
    // unless a test alters the entry.
    Json library = {{"name", "brisklet.test:lib:1.0"}, {"downloads", {{"artifact", served_file("lib.jar", "lib")}}}};
    library["downloads"]["artifact"]["path"] = "brisklet/test/lib/1.0/lib-1.0.jar";
    Json native = {
        {"name", "brisklet.test:native:1.0"},
        {"natives", {{"linux", "natives-linux"}, {"windows", "natives-windows"}}},
        {"extract", {{"exclude", {"META-INF/"}}}},
        {"downloads",
         {{"classifiers", {{"natives-" + here, served_file("native.jar", test::read_bytes(work / "native.jar"))}}}}}};
    native["downloads"]["classifiers"]["natives-" + here]["path"] =
        "brisklet/test/native/1.0/native-1.0-natives-" + here + ".jar";
    Json log_file = served_file("client-test.xml", "<Configuration/>");
    log_file["id"] = "client-test.xml";
    Json asset_index = served_file("test-assets.json", index.dump());
    asset_index["id"] = "test-assets";
    // The conditional arguments cover both outcomes. The entry for the other system and the demo
    // entry must vanish, while the one for this system adds two arguments because its value is a
    // list. The rest are placeholders whose filled values the game records.
    return {
        {"id", name},
        {"type", "release"},
        {"mainClass", "net.minecraft.client.main.Main"},
        {"javaVersion", {{"majorVersion", 8}}},
        {"arguments",
         {{"jvm",
           {Json{{"rules", {{{"action", "allow"}, {"os", {{"name", elsewhere}}}}}}, {"value", "-Dnever=1"}},
            "-Djava.library.path=${natives_directory}", "-cp", "${classpath}"}},
          {"game",
           {"--username", "${auth_player_name}", "--uuid", "${auth_uuid}", "--version", "${version_name}",
            "--assetsDir", "${assets_root}", "--assetIndex", "${assets_index_name}", "--launcher", "${launcher_name}",
            Json{{"rules", {{{"action", "allow"}, {"features", {{"is_demo_user", true}}}}}}, {"value", "--demo"}},
            Json{{"rules", {{{"action", "allow"}, {"os", {{"name", here}}}}}}, {"value", {"--on", here}}}}}}},
        {"libraries", {library, native}},
        {"downloads", {{"client", served_file("client.jar", test::read_bytes(TEST_GAME_JAR))}}},
        {"logging", {{"client", {{"argument", "-Dlog4j.configurationFile=${path}"}, {"file", log_file}}}}},
        {"assetIndex", asset_index},
    };
  }

  void install_modern_version(const std::string& name, const Json& manifest) {
    test::write_bytes(version_manifest(name), manifest.dump());
  }

  // The list covers the whole test, not just the latest launch, so an exact comparison also proves
  // that earlier launches showed nothing more.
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
  EXPECT_EQ(run.cwd, utf8_of_path(run_dir.path()));
  // Appending an empty name to a path adds a trailing separator, and the game is expected to
  // receive its folder in that form.
  EXPECT_EQ(run.appdata, utf8_of_path(run_dir.path() / ""));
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
  // This count is the base for the child version in the next test, which has one library more.
  EXPECT_EQ(test::class_path_entries(run.classpath).size(), 30u);
  EXPECT_TRUE(box_texts().empty());
}

TEST_F(LaunchTest, AnOldFormChildRunsWithItsParentsLibrariesAndJar) {
  install_manifest_version("1.7.10");
  // The child gives neither a main class nor a jar, so both must come from the parent. Its
  // argument line replaces the parent's: the exact list checked below has none of the parent's
  // other options.
  test::write_bytes(version_manifest("child"), R"({"id":"child","inheritsFrom":"1.7.10",
    "minecraftArguments":"--username ${auth_player_name} --version ${version_name} --tweak Ours",
    "libraries":[{"name":"brisklet.test:extra:1"}]})");
  // The child's manifest states no size or digest for this library, so arbitrary bytes are enough
  // for it to count as present.
  test::write_bytes(libraries_dir() / "brisklet/test/extra/1/extra-1.jar", "extra");
  ASSERT_TRUE(launch("child"));
  GameRun run = game_run();
  EXPECT_EQ(run.kind, "manifest");  // the parent's main class
  EXPECT_EQ(run.args, (std::vector<std::string>{"--username", "Steve", "--version", "child", "--tweak", "Ours"}));
  const std::vector<std::string> entries = test::class_path_entries(run.classpath);
  // The child's own library comes ahead of the parent's, and the game jar comes last.
  EXPECT_EQ(entries.front(), utf8_of_path(libraries_dir() / path_from_utf8("brisklet/test/extra/1/extra-1.jar")));
  EXPECT_EQ(entries.back(), utf8_of_path(version_jar("1.7.10")));
  EXPECT_EQ(entries.size(), 31u);

  // Without its parent it does not start, and says what is missing.
  std::filesystem::remove_all(version_dir("1.7.10"));
  EXPECT_FALSE(launch("child"));
  EXPECT_EQ(box_texts(), std::vector<std::string>{"警告/此版本需要先安装版本1.7.10"});
}

TEST_F(LaunchTest, AManifestWhoseParentsCannotBeFollowedStartsNothingAndSaysSo) {
  install_manifest_version("1.7.10");
  // The parent is taken as Json so that a number or a list can be written where a name belongs.
  const auto child = [](const std::string& name, const Json& parent) {
    test::write_bytes(version_manifest(name), Json{{"id", name}, {"inheritsFrom", parent}}.dump());
  };
  child("loop-a", "loop-b");
  child("loop-b", "loop-a");
  // Nine manifests from long-1 down to 1.7.10, one more than a chain may hold.
  for (int i = 1; i <= 8; ++i) child("long-" + std::to_string(i), i == 8 ? "1.7.10" : "long-" + std::to_string(i + 1));
  // As a folder name, ".." would lead out of the versions folder, so it is treated as a broken
  // manifest and not as a missing parent.
  child("dots", "..");
  child("orphan", "absent");
  child("number", 1710);
  child("list", Json::array({"1.7.10"}));
  // The closing brace is left out, so the file is not valid JSON.
  test::write_bytes(version_manifest("cut"), R"({"id":"cut","inheritsFrom":"1.7.10")");

  const std::string broken = "警告/版本文件有误,无法启动游戏";
  const std::pair<const char*, std::string> cases[] = {
      {"loop-a", broken}, {"long-1", broken}, {"dots", broken}, {"orphan", "警告/此版本需要先安装版本absent"},
      {"number", broken}, {"list", broken},   {"cut", broken},
  };
  for (const auto& [version, shown] : cases) {
    // Boxes from earlier rows are still in the list, so only those added by this launch are
    // compared.
    const size_t before = box_texts().size();
    EXPECT_FALSE(launch(version)) << version;
    const std::vector<std::string> boxes = box_texts();
    EXPECT_EQ(std::vector<std::string>(boxes.begin() + before, boxes.end()), std::vector<std::string>{shown})
        << version;
  }

  // From long-2 the chain holds eight manifests, long-2 to long-8 and 1.7.10, which is the most
  // that is followed.
  ASSERT_TRUE(launch("long-2"));  // a chain one shorter is followed to its jar
  const GameRun run = game_run();
  EXPECT_EQ(test::class_path_entries(run.classpath).back(), utf8_of_path(version_jar("1.7.10")));
}

TEST_F(LaunchTest, AVersionWithItsOwnFolderAndASpaceInItsName) {
  install_manifest_version("我的 1.7.10");
  // The marker's presence alone switches the version to its own game folder; the file is empty.
  test::write_bytes(separate_dir_marker("我的 1.7.10"), "");
  ASSERT_TRUE(launch("我的 1.7.10"));
  GameRun run = game_run();
  // The name holds a space and Chinese characters and must still arrive as one unchanged argument.
  EXPECT_EQ(run.arg_after("--version"), "我的 1.7.10");
  EXPECT_EQ(run.arg_after("--gameDir"), ".minecraft/versions/我的 1.7.10");
}

TEST_F(LaunchTest, LegacyVersionStartsTheOldWay) {
  std::filesystem::create_directories(version_dir("old"));
  std::filesystem::copy_file(TEST_GAME_JAR, legacy_jar("old"));
  // The manifest names another main class to show that it has no say once the jar lies in the
  // legacy place.
  test::write_bytes(version_manifest("old"), "{\"mainClass\":\"ignored\"}");
  ASSERT_TRUE(launch("old"));
  GameRun run = game_run();
  EXPECT_EQ(run.kind, "legacy");
  EXPECT_EQ(run.args, std::vector<std::string>{"Steve"});
  const std::string separator(1, class_path_separator());
  // The three library jars are expected on the class path by name alone; the test never creates
  // them.
  EXPECT_EQ(run.classpath, utf8_of_path(legacy_jar("old")) + separator +
                               utf8_of_path(version_dir("old") / "lwjgl.jar") + separator +
                               utf8_of_path(version_dir("old") / "lwjgl_util.jar") + separator +
                               utf8_of_path(version_dir("old") / "jinput.jar"));
  EXPECT_EQ(run.library_path, utf8_of_path(version_dir("old") / "natives"));
}

TEST_F(LaunchTest, OnlineStartUsesTheSession) {
  install_manifest_version("1.7.10");
  settings::write(settings::official_login, "真");
  // The older form of the login file, with the password in Base64: "cGFzcw==" is "pass".
  test::write_bytes(login_file(), "me@example.com|cGFzcw==");
  ASSERT_TRUE(launch("1.7.10"));
  GameRun run = game_run();
  EXPECT_EQ(run.arg_after("--username"), "Notch");
  EXPECT_EQ(run.arg_after("--uuid"), "uuid-1");
  EXPECT_EQ(run.arg_after("--accessToken"), "tok");
  EXPECT_EQ(run.arg_after("--session"), "tok");
  // The server sends properties as a list of name and value pairs, while the game gets an object
  // in which each name maps to a list of values.
  EXPECT_EQ(run.arg_after("--userProperties"), R"({"twitch_access_token":["tw"]})");
}

TEST_F(LaunchTest, AJavaThatCannotRunIsNotAStartedGame) {
  install_manifest_version("1.7.10");
  // The file exists, so looking for it is not enough: the failure has to be noticed when it is
  // run.
  test::write_bytes(run_dir.path() / "not-java", "plain text, not executable");
  settings::write(settings::java_path, utf8_of_path(run_dir.path() / "not-java"));
  EXPECT_FALSE(launch("1.7.10"));
  EXPECT_EQ(box_texts(), std::vector<std::string>{"设置/java路径有误,是否已经安装java?"});
  EXPECT_EQ(settings_opened, 1);
}

TEST_F(LaunchTest, ASecondClickDuringTheLoginStartsNoSecondLaunch) {
  settings::write(settings::official_login, "真");
  test::write_bytes(login_file(), "me@example.com|cGFzcw==");
  answer_login = false;
  // While the login waits for its answer, the player clicks again.
  test::UiTimer player(10, [&] {
    // Does nothing until the login request has reached the server, which proves the first launch
    // is under way. After the second click it lets the server answer, and from then on each tick
    // returns here.
    if (answer_login || login_requests() == 0) return;
    tk::driver::click(main_window().launch_button);
    answer_login = true;
  });
  tk::driver::when_shown("Brisklet", [&](tk::WindowId w) {
    tk::driver::click(main_window().launch_button);
    tk::close_window(w);
  });
  run_launcher(addresses, launcher_entry_points(addresses));
  // Shows that the timer did click during the login; had it never fired, the checks below would
  // prove nothing.
  EXPECT_TRUE(answer_login);
  EXPECT_EQ(login_requests(), 1);
  // No version is installed, so a launch that gets past the login ends with this message. A second
  // launch would have shown it twice.
  EXPECT_EQ(box_texts(), std::vector<std::string>{"警告/没有选择游戏,请选择或点击更新按钮更新游戏"});
}

TEST_F(LaunchTest, TheLoginRequestKeepsWindowsPainted) {
  int ticks = 0;
  test::UiTimer timer(10, [&] { ++ticks; });
  authenticate(addresses_on(served.server.base_url()), "a", "b");  // answers at once
  Addresses slow = addresses;
  // The trailing ampersand keeps whatever the login appends to this address inside the query,
  // behind the delay.
  slow.auth_server = served.url("/auth") + "?delay=600&";
  authenticate(slow, "a", "b");
  // The timer can tick only while window events are handled, so a login that blocked them would
  // leave the count near zero.
  EXPECT_GT(ticks, 20);
}

TEST_F(LaunchTest, AModernVersionIsFetchedThenStartsThroughItsArguments) {
  install_modern_version("modern", modern_manifest("modern"));
  EXPECT_FALSE(launch("modern"));  // the first press fetches what is missing
  EXPECT_TRUE(box_texts().empty());
  int object_requests = 0;
  for (const auto& r : served.server.requests()) object_requests += r.target.rfind("/assets/", 0) == 0;
  EXPECT_EQ(object_requests, 1);                                   // two names, one object
  EXPECT_FALSE(std::filesystem::exists(assets_dir() / "assets"));  // stored once, in the object store

  ASSERT_TRUE(launch("modern"));
  GameRun run = game_run();
  EXPECT_EQ(run.kind, "manifest");
  // Neither "--demo" nor anything from the other system appears. The uuid is a fixed text because
  // an offline player's id depends only on the name.
  EXPECT_EQ(run.args,
            (std::vector<std::string>{"--username", "Steve", "--uuid", "5627dd98e6be3c21b8a8e92344183641", "--version",
                                      "modern", "--assetsDir", ".minecraft/assets", "--assetIndex", "test-assets",
                                      "--launcher", "brisklet", "--on", test::vendor_os_name()}));
  EXPECT_EQ(run.library_path, utf8_of_path(version_natives_dir("modern")));
  EXPECT_EQ(test::read_bytes(version_natives_dir("modern") / "libgame.so"), "native code");
  // The archive's META-INF is left out when the native files are unpacked, as the manifest's
  // extract entry asks.
  EXPECT_FALSE(std::filesystem::exists(version_natives_dir("modern") / "META-INF"));
  EXPECT_EQ(run.log_config, utf8_of_path(log_config_file("client-test.xml")));
  EXPECT_EQ(test::read_bytes(log_config_file("client-test.xml")), "<Configuration/>");
  EXPECT_EQ("classpath=" + run.classpath, test::recorded_class_path({"brisklet/test/lib/1.0/lib-1.0.jar"}, "modern"));
  EXPECT_TRUE(std::filesystem::exists(asset_index_file("test-assets")));
  EXPECT_TRUE(box_texts().empty());
}

TEST_F(LaunchTest, APresentFileWhoseBytesDoNotMatchItsDigestIsFetchedAgain) {
  // A modern version's game jar and an old-form version's library, each of
  // the size its manifest gives but with other bytes.
  install_modern_version("modern", modern_manifest("modern"));
  EXPECT_FALSE(launch("modern"));
  install_manifest_version("1.7.10");
  const std::string game_jar = test::read_bytes(TEST_GAME_JAR);
  const Path library = libraries_dir() / "com/mojang/netty/1.7.7/netty-1.7.7.jar";
  // The old-form library is served from the place its address leads to, with the bytes whose
  // digest install_manifest_version wrote into the manifest.
  served.add("libraries/com/mojang/netty/1.7.7/netty-1.7.7.jar", game_jar);
  std::string damaged = game_jar;
  // Flips one bit in the middle and keeps the length, so comparing sizes would not notice; only
  // the digest tells.
  damaged[damaged.size() / 2] ^= 0x20;
  test::write_bytes(version_jar("modern"), damaged);
  test::write_bytes(library, damaged);

  // A launch that has to fetch does not start the game, so each repair returns false and the
  // starts follow further down.
  EXPECT_FALSE(launch("modern"));
  EXPECT_EQ(test::read_bytes(version_jar("modern")), game_jar);
  EXPECT_FALSE(launch("1.7.10"));
  EXPECT_EQ(test::read_bytes(library), game_jar);
  EXPECT_TRUE(box_texts().empty());
  ASSERT_TRUE(launch("modern"));
  EXPECT_EQ(game_run().kind, "manifest");
  ASSERT_TRUE(launch("1.7.10"));
  EXPECT_EQ(game_run().kind, "manifest");
}

TEST_F(LaunchTest, AStartReadsOnlyTheFilesThatChangedSinceTheyLastMatched) {
  install_modern_version("modern", modern_manifest("modern"));
  EXPECT_FALSE(launch("modern"));
  ASSERT_TRUE(launch("modern"));  // reads each file once and remembers it
  // The record is read only to wait for the game and clear its file; its contents do not matter
  // here.
  game_run();

  const Path library = libraries_dir() / "brisklet/test/lib/1.0/lib-1.0.jar";
  // "LIB" is as long as "lib" and the file times are restored, so neither size nor modification
  // time gives the change away.
  ASSERT_TRUE(test::rewrite_keeping_times(library, "LIB"));
  EXPECT_FALSE(launch("modern"));  // rewritten with its times put back: read, and fetched again
  EXPECT_EQ(test::read_bytes(library), "lib");
  EXPECT_TRUE(box_texts().empty());
}

TEST_F(LaunchTest, AVersionNeverStartsWithoutItsVerifiedLoggingConfiguration) {
  Json manifest = modern_manifest("modern");
  // The digest is replaced by one the served bytes do not have, so the download can never be
  // accepted.
  manifest["logging"]["client"]["file"]["sha1"] = std::string(40, '0');
  install_modern_version("modern", manifest);
  EXPECT_FALSE(launch("modern"));
  // The second press tries again and reports again; a failed file is not taken as settled.
  EXPECT_FALSE(launch("modern"));
  ASSERT_EQ(tk::driver::shown_message_boxes().size(), 2u);
  EXPECT_EQ(tk::driver::shown_message_boxes()[0].title, failure_list_title);
  EXPECT_EQ(tk::driver::shown_message_boxes()[0].text,
            std::string(failure_list_intro) + shown_path("assets/log_configs/client-test.xml") + "\r\n");
  // The rejected bytes must not stay under the final name, where a later start could pick them up.
  EXPECT_FALSE(std::filesystem::exists(log_config_file("client-test.xml")));

  manifest["logging"]["client"]["file"]["id"] = "../../escape.xml";  // never placed outside its folder
  install_modern_version("modern", manifest);
  EXPECT_FALSE(launch("modern"));
  EXPECT_EQ(box_texts().back(), "警告/版本文件有误,无法启动游戏");
}

TEST_F(LaunchTest, AByNameAssetPlaceTakenByAFolderIsNamedAndTheGameWaitsForIt) {
  Json manifest = modern_manifest("modern");
  // Called for the digest alone; the same bytes are already being served as the object that
  // modern_manifest set up.
  const std::string hash = served_file("object", "asset bytes")["sha1"];
  // A virtual index asks for assets under their readable names as well as by digest. The size 11
  // is the length of "asset bytes".
  const Json index = {{"virtual", true}, {"objects", {{"icons/a.png", {{"hash", hash}, {"size", 11}}}}}};
  manifest["assetIndex"] = served_file("virtual-assets.json", index.dump());
  manifest["assetIndex"]["id"] = "virtual-assets";
  install_modern_version("modern", manifest);
  const Path place = virtual_assets_dir("virtual-assets") / "icons/a.png";
  // A folder that is not empty stands where the file belongs, so it cannot be replaced without
  // deleting something of the player's.
  std::filesystem::create_directories(place / "the player's");

  EXPECT_FALSE(launch("modern"));  // fetches what is missing
  EXPECT_TRUE(box_texts().empty());
  // All downloads are present by now, so placing the asset under its name is the only step left
  // that can fail.
  EXPECT_FALSE(launch("modern"));
  EXPECT_FALSE(launch("modern"));  // every press says it again
  const std::string blocked = "警告/资源文件无法放到" +
                              shown_path(".minecraft/assets/virtual/virtual-assets/icons/a.png") +
                              ",此位置被占用或无法写入";
  EXPECT_EQ(box_texts(), (std::vector<std::string>{blocked, blocked}));
  EXPECT_TRUE(std::filesystem::is_directory(place / "the player's"));

  std::filesystem::remove_all(place);
  ASSERT_TRUE(launch("modern"));
  EXPECT_EQ(game_run().kind, "manifest");
  // With the place free, the start itself puts the asset there from the object store; no further
  // fetching launch is needed.
  EXPECT_EQ(test::read_bytes(place), "asset bytes");
}

TEST_F(LaunchTest, AManifestOrAnAssetIndexTooLargeToReadIsReportedAndNothingStarts) {
  // Blanks after the closing brace are valid JSON, so the size is the only thing wrong with these
  // documents.
  const std::string padding(size_t(max_document_bytes), ' ');  // still JSON, one byte too much of it
  test::write_bytes(version_manifest("big"), R"({"mainClass":"x"})" + padding);
  test::write_bytes(version_manifest("child"), R"({"inheritsFrom":"big"})");
  Json manifest = modern_manifest("modern");
  // The index is served with its true size and digest, so it passes the download checks and is
  // refused for its length alone.
  Json index = served_file("test-assets.json", R"({"objects":{}})" + padding);
  index["id"] = "test-assets";
  manifest["assetIndex"] = index;
  install_modern_version("modern", manifest);

  EXPECT_FALSE(launch("big"));
  EXPECT_FALSE(launch("child"));  // the parent is named
  EXPECT_FALSE(launch("modern"));
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"警告/版本文件big.json过大,无法启动游戏",
                                                   "警告/版本文件big.json过大,无法启动游戏",
                                                   "警告/资源索引文件test-assets.json过大,无法启动游戏"}));
}

TEST_F(LaunchTest, AJavaOlderThanTheVersionNeedsIsReportedAndANewerOneOffered) {
  Json manifest = modern_manifest("modern");
  install_modern_version("modern", manifest);
  EXPECT_FALSE(launch("modern"));  // fetched with the Java that is set
  const Path old_java = run_dir.path() / "jdk8" / "bin" / java_program_name;
  test::put_stand_in_java(old_java);
  // The version comes from this release file beside the bin folder; the old numbering "1.8.0_392"
  // counts as Java 8 in the message below.
  test::write_bytes(run_dir.path() / "jdk8" / "release", "JAVA_VERSION=\"1.8.0_392\"\n");
  settings::write(settings::java_path, utf8_of_path(old_java));
  // The newer Java offered is the tests' own, where a player's JAVA_HOME names it.
  const Path java = std::filesystem::absolute(path_from_utf8(test::real_java()));
  // JAVA_HOME is the folder above bin, hence two steps up from the program itself.
  test::set_environment("JAVA_HOME", utf8_of_path(java.parent_path().parent_path()));

  // No installed Java can satisfy 999, so the launcher has nothing to offer and only reports the
  // need.
  manifest["javaVersion"]["majorVersion"] = 999;
  install_modern_version("modern", manifest);
  EXPECT_FALSE(launch("modern"));
  EXPECT_EQ(box_texts(), std::vector<std::string>{"警告/此游戏版本需要Java 999或更新的版本,当前设置的Java版本为8。\r\n"
                                                  "请安装Java 999后在设置中选择它。"});

  // The tests' own Java has to be 11 or newer for the offer to be made.
  manifest["javaVersion"]["majorVersion"] = 11;
  install_modern_version("modern", manifest);
  // The answers are used in order: the first launch is told no, the second yes.
  tk::driver::script_message_boxes({tk::Answer::no, tk::Answer::yes});
  EXPECT_FALSE(launch("modern"));  // declined: nothing starts
  ASSERT_TRUE(launch("modern"));
  EXPECT_EQ(game_run().kind, "manifest");
  // Accepting the offer stores the newer Java in the settings, so it is used from then on.
  const std::string offered = settings::read(settings::java_path);
  EXPECT_NE(offered, utf8_of_path(old_java));
  const auto boxes = tk::driver::shown_message_boxes();
  ASSERT_EQ(boxes.size(), 3u);  // the one above, the declined offer, the taken one
  // Declining changed nothing, so the next press makes the same offer again.
  EXPECT_EQ(boxes[1].text, boxes[2].text);
  EXPECT_NE(boxes[2].text.find("已找到Java "), std::string::npos);
  EXPECT_NE(boxes[2].text.find(offered), std::string::npos);
  EXPECT_EQ(boxes[2].buttons.size(), 2u);
}
