/*
 * Drives the launcher's Update window the way a player would, against a local server that stands
 * in for the catalogue, vendor, loader and pack hosts. The fixture registers the server's answers
 * and then hands the window its addresses and a public key. Each test passes a script to play(),
 * which opens the window on the test's own thread and runs the script on a second one. Scripts
 * find controls through ShownUpdateWindow and learn that a load is over from the server's request
 * count together with the mode choices being enabled again. Files, requests and message boxes are
 * mostly compared after play() has returned. A shared gate holds back two of the answers, so that
 * a test can look at the window in the middle of a load or an import.
 */
#include "updates/update_window.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <nlohmann/json.hpp>

#include "base/installed_versions.h"
#include "base/text_codec.h"
#include "fixture_files.h"
#include "net_test_support.h"
#include "platform/path_text.h"
#include "player_support.h"
#include "sha1_hex.h"
#include "this_system.h"
#include "toolkit/test_driver.h"
#include "update_test_support.h"
#include "updates/official_versions.h"
#include "zip_support.h"

using namespace brisklet;
namespace fs = std::filesystem;

namespace {

// The Update window's controls as a player finds them.
struct ShownUpdateWindow {
  // Ids stay 0 when the constructor finds no matching control.
  tk::WindowId window = 0;
  tk::ControlId list = 0, install = 0;
  std::map<std::string, tk::ControlId> modes;

  // Looks the controls up once, by kind and caption. The install button is known by the caption it
  // has in the list modes. The loader mode changes that caption, so build this object while a list
  // mode is shown; the stored id keeps working afterwards.
  explicit ShownUpdateWindow(tk::WindowId w) : window(w) {
    for (tk::ControlId c : tk::driver::controls(w)) {
      const tk::ControlKind kind = tk::driver::kind(c);
      if (kind == tk::ControlKind::list_view) list = c;
      if (kind == tk::ControlKind::radio_button) modes[tk::text(c)] = c;
      if (kind == tk::ControlKind::button && tk::text(c) == "更新游戏") install = c;
    }
  }
  // Adds the enabled flags as 0 or 1, so the result runs from 0 in the middle of a load to 5 when
  // the window is ready.
  int modes_enabled() const {
    int n = 0;
    for (const auto& [text, c] : modes) n += tk::is_enabled(c);
    return n;
  }
  // A load is over when every choice takes clicks again.
  bool loaded() const { return modes_enabled() == 5; }
  // Rows and columns count from 1, and the three columns compare directly with a Row.
  std::vector<std::string> row(int r) const {
    return {tk::cell(list, r, 1), tk::cell(list, r, 2), tk::cell(list, r, 3)};
  }
};

using Row = std::vector<std::string>;

// Each test gets a fresh fixture, and with it its own key, server and gate. Tests add or replace
// served files before play(), or inside a script just before the load that should see the change.
class UpdateWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This list waits at the gate. A test that uses this mode has to open the gate before it can
    // expect the load to end.
    served.server.get("/update/briskletnew/foupdate.ini", [this](const httplib::Request&, httplib::Response& r) {
      gate.wait();
      // Fields are divided by | and a record ends with @. This one becomes the row 1.8, OptiFine版,
      // 光影.
      r.set_content(utf8_to_gb18030("1.8|OptiFine版|光影@"), "text/plain");
    });
    // A pack file held back, so that a test sees the import under way.
    served.server.get("/packfiles/cdn.modrinth.com/data/P7dR8mSH/versions/2.0.0/optional-mod.jar",
                      [this](const httplib::Request&, httplib::Response& r) {
                        // The same gate as for the Forge+OptiFine list, so one open() releases
                        // both.
                        gate.wait();
                        r.set_content(test::fixture_bytes("mrpack/files/optional-mod.jar"), "application/java-archive");
                      });
    // The loader list's path is also the folder of its profiles: no plain file.
    served.server.get("/fabric-meta/v2/versions/loader/1.20.1", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(test::fixture_bytes("loaders/fabric-loader-versions.json"), "application/json");
    });
    // The handlers are in place before the start. Whatever needs the server's address comes after
    // it.
    ASSERT_NE(served.server.start(), 0);
    addresses = addresses_on(served.server.base_url());
    // The member's .minecraft folder stands for the game directory: after an install the file is
    // expected at mods/整合.jar below game_dir().
    test::make_zip(served.folder.path() / "pkg/current.zip", {{".minecraft/mods/整合.jar", "mod"}});
    // Signs the bytes read back from disk, so the archive must be complete by now. Changing the
    // archive later would need a new signature.
    served.add("pkg/current.zip.sig", key.sign(test::read_bytes(served.folder.path() / "pkg/current.zip")));
    // Three records for three cases: a signed package, a legacy package whose address has no file
    // behind it, and a record with two fields, which has neither a description nor an address.
    served.add("update/briskletnew/gameupdate.ini",
               utf8_to_gb18030("1.6.4|整合亅包|说明|" + served.url("/pkg/current.zip") + "@\r\n1.4.7|工业|旧版|" +
                               served.url("/pkg/legacy.zip") + "@\r\n1.2|短@\r\n"));
    // Used for its row alone: no test installs this record, so its address is not contacted.
    served.add("update/briskletnew/forgeupdate.ini", utf8_to_gb18030("1.7.10|Forge版|带Forge|http://h/f.zip@"));
    // The vendor's old list. The current one is asked for first and is absent unless a test adds
    // it, so the official mode falls back to this file by default.
    served.add("vendor/Minecraft.Download/versions/versions.json", test::vendor_fixture("versions.json"));
    served.add("vendor/Minecraft.Download/versions/1.8.9/1.8.9.jar", "jar");
    served.add("vendor/Minecraft.Download/versions/1.8.9/1.8.9.json", "{}");
    owner = tk::create_window(0, "Brisklet", 720, 450);
    tk::show_window(owner);
  }
  // The Java a loader installer's programs run with; the window it was asked over.
  VersionJava java = [this](tk::WindowId over, const std::string& version) {
    javas_asked.push_back(version);
    // The question may be put over the window given here, so that window must still exist when the
    // installer asks.
    EXPECT_TRUE(tk::window_exists(over));
    return test::real_java();
  };
  // Filled by `java` in the order of asking, with game versions such as 1.20.1 and not the ids of
  // the loader versions.
  std::vector<std::string> javas_asked;
  void TearDown() override {
    // Comes first, so that a handler still waiting at the gate can finish before the server is
    // taken down.
    gate.open();
    tk::close_window(owner);
    // The driver is reached through free functions, not through the fixture, so hooks and scripted
    // answers left by one test could otherwise reach the next.
    tk::driver::reset();
  }

  // Opens the Update window over the owner and plays `script` on a thread of
  // its own, as a player would; the window is closed afterwards.
  void play(const std::function<void(const ShownUpdateWindow&)>& script) {
    // Written by the driver's callback and polled by the player thread, hence atomic.
    std::atomic<tk::WindowId> shown{0};
    // Must be registered before the window opens, or its showing would go unnoticed and the player
    // would wait in vain.
    tk::driver::when_shown("更新游戏", [&](tk::WindowId w) { shown = w; });
    // The window loads this list by itself on opening. Counting from here lets a test call play()
    // several times.
    const int loads_before = requests_for(catalogue_path("简单整合"));
    std::thread player([&] {
      ASSERT_TRUE(test::eventually([&] { return shown != 0; }));
      const ShownUpdateWindow u(shown);
      wait_for_load(u, "简单整合", loads_before);
      // A failed ASSERT inside the script returns from the script alone, so the window is still
      // closed below and the join is reached.
      script(u);
      tk::close_window(shown);
    });
    // Runs on the thread that created the owner window. The key passed is the public half of the
    // one that signed current.zip.
    open_update_window(owner, addresses, key.public_hex(), java);
    player.join();
  }

  // Gives the path whose request marks the start of a mode's load. Any other name falls through to
  // the simple catalogue's path, the loader mode's included, so tests click that mode directly and
  // do not go through load().
  static std::string catalogue_path(const std::string& mode) {
    if (mode == "官方原版") return "/meta/mc/game/version_manifest_v2.json";  // asked first, the old list after it
    if (mode == "Forge") return "/update/briskletnew/forgeupdate.ini";
    if (mode == "Forge+OptiFine") return "/update/briskletnew/foupdate.ini";
    return "/update/briskletnew/gameupdate.ini";
  }
  // A load has asked for its file once the count of requests grew, and has
  // ended when every choice takes clicks again.
  void wait_for_load(const ShownUpdateWindow& u, const std::string& mode, int requests_before) const {
    // Waiting for the request first matters: the choices are also enabled before a load begins, so
    // loaded() alone could be true too early.
    EXPECT_TRUE(test::eventually([&] { return requests_for(catalogue_path(mode)) > requests_before; })) << mode;
    EXPECT_TRUE(test::eventually([&] { return u.loaded(); })) << mode;
  }
  // The player clicks a mode choice and waits for its list.
  void load(const ShownUpdateWindow& u, const std::string& mode) const {
    // Taken before the click. A quick load could otherwise be counted already, and the wait for a
    // higher count would run out.
    const int before = requests_for(catalogue_path(mode));
    // The lookup throws when no choice has this caption, so a mistyped mode does not pass
    // silently.
    tk::driver::click(u.modes.at(mode));
    wait_for_load(u, mode, before);
  }

  // Fabric 0.15.11's profile and libraries for 1.20.1, which is installed.
  void serve_fabric_over_installed_game() {
    std::string profile = test::fixture_bytes("loaders/fabric-profile.json");
    // Points each library address of the profile at this server. The search restarts from the
    // beginning after each replacement, so it ends only because the new address does not contain
    // the old one.
    for (size_t at; (at = profile.find(builtin::fabric_maven)) != std::string::npos;)
      profile.replace(at, std::string(builtin::fabric_maven).size(), addresses.fabric_maven);
    served.add("fabric-meta/v2/versions/loader/1.20.1/0.15.11/profile/json", profile);
    served.add("fabric-maven/org/ow2/asm/asm/9.6/asm-9.6.jar", "asm 9.6 stand-in");
    served.add("fabric-maven/net/fabricmc/intermediary/1.20.1/intermediary-1.20.1.jar", "intermediary");
    served.add("fabric-maven/net/fabricmc/fabric-loader/0.15.11/fabric-loader-0.15.11.jar", "fabric");
    // Puts the game version in place beforehand, so that installing the loader has no need to
    // fetch it.
    test::write_bytes(version_manifest("1.20.1"), R"({"id": "1.20.1", "mainClass": "M"})");
  }

  // The pack of tests/fixtures/mrpack with `change` made to its index, its
  // files served at their hosts' stand-ins (the optional mod's by the gated
  // handler); the required mod only at its second address.
  Path make_pack(const std::function<void(nlohmann::json&)>& change = {}) {
    // The first path segment is the original host: a file of github.com is served below
    // /packfiles/github.com/.
    const std::pair<const char*, const char*> files[] = {
        {"github.com/example/required-mod/releases/download/1.0.0/required-mod.jar", "required-mod.jar"},
        {"raw.githubusercontent.com/example/textures/main/textures.zip", "textures.zip"},
        {"gitlab.com/example/shader/-/raw/main/optional-shader.zip", "optional-shader.zip"},
    };
    for (const auto& [at, file] : files)
      served.add(std::string("packfiles/") + at, test::fixture_bytes(std::string("mrpack/files/") + file));
    nlohmann::json index = nlohmann::json::parse(test::fixture_bytes("mrpack/modrinth.index.json"));
    // Nothing is served at the first address, so the file arrives only if the download goes on to
    // the second.
    index["files"][0]["downloads"] = {
        "https://cdn.modrinth.com/data/gone/required-mod.jar",
        "https://github.com/example/required-mod/releases/download/1.0.0/required-mod.jar"};
    // Runs after the addresses above are set, so a test's change has the last word. An empty
    // function is skipped.
    if (change) change(index);
    const Path pack = run_dir.path() / "Test Pack.mrpack";
    // options.txt is in both override folders with different contents, which shows which folder
    // wins. config/mod.cfg is in one and has to survive the merge.
    test::make_zip(pack, {{"modrinth.index.json", index.dump()},
                          {"overrides/config/mod.cfg", "from overrides"},
                          {"overrides/options.txt", "from overrides"},
                          {"client-overrides/options.txt", "from client-overrides"}});
    return pack;
  }

  // Matches by prefix, so a path counts whatever lies below it and whatever extends its name:
  // /pkg/current.zip also counts its .sig file.
  int requests_for(const std::string& path) const {
    int n = 0;
    for (const auto& r : served.server.requests()) n += r.target.starts_with(path);
    return n;
  }

  test::SigningKey key;
  test::ServedFolder served;
  test::TempRunDir run_dir;
  // Set in SetUp once the server has started. make_pack leaves it alone, but the Fabric profile is
  // rewritten with its maven address, so both must name the same server.
  Addresses addresses;
  tk::WindowId owner = 0;
  // Closed until a test or TearDown opens it.
  test::Gate gate;
};

}  // namespace

TEST_F(UpdateWindowTest, OpensWithTheSimpleCatalogueAndOnlyARowClickEnablesInstall) {
  play([&](const ShownUpdateWindow& u) {
    EXPECT_TRUE(tk::is_checked(u.modes.at("简单整合")));
    // An ASSERT, because the rows read next have to exist.
    ASSERT_EQ(tk::item_count(u.list), 3);
    EXPECT_EQ(u.row(1), (Row{"1.6.4", "整合亅包", "说明"}));
    EXPECT_EQ(u.row(3), (Row{"1.2", "短", ""}));
    EXPECT_FALSE(tk::is_enabled(u.install));

    // Counts as the player's click on a row, which is what enables the install button.
    tk::set_selected_index(u.list, 2);
    EXPECT_TRUE(tk::is_enabled(u.install));
    load(u, "Forge");
    EXPECT_FALSE(tk::is_enabled(u.install));
    EXPECT_EQ(u.row(1), (Row{"1.7.10", "Forge版", "带Forge"}));

    // The choice already selected loads again, and again needs a row click.
    tk::set_selected_index(u.list, 1);
    load(u, "Forge");
    EXPECT_FALSE(tk::is_enabled(u.install));
    EXPECT_EQ(tk::item_count(u.list), 1);
  });
  // Just the load on opening. Forge was loaded twice and asked its server both times, so a list is
  // not kept for the second click.
  EXPECT_EQ(requests_for("/update/briskletnew/gameupdate.ini"), 1);
  EXPECT_EQ(requests_for("/update/briskletnew/forgeupdate.ini"), 2);
}

TEST_F(UpdateWindowTest, ALoadDisablesTheChoicesUntilItsListIsIn) {
  play([&](const ShownUpdateWindow& u) {
    // Enables the install button first, so that finding it disabled below is the work of the load.
    tk::set_selected_index(u.list, 1);
    tk::driver::click(u.modes.at("Forge+OptiFine"));
    // At once, so that a second click cannot start a second load.
    EXPECT_EQ(u.modes_enabled(), 0);
    EXPECT_FALSE(tk::is_enabled(u.install));
    // Once the request has arrived, the checks that follow look at a load that is waiting for its
    // answer and not at one yet to begin.
    ASSERT_TRUE(test::eventually([&] { return requests_for("/update/briskletnew/foupdate.ini") == 1; }));
    EXPECT_EQ(u.modes_enabled(), 0);
    // The old rows go when the load starts, not when the new list arrives.
    EXPECT_EQ(tk::item_count(u.list), 0);
    EXPECT_FALSE(tk::is_enabled(u.install));
    gate.open();
    ASSERT_TRUE(test::eventually([&] { return u.loaded(); }));
    EXPECT_EQ(u.row(1), (Row{"1.8", "OptiFine版", "光影"}));
  });
}

TEST_F(UpdateWindowTest, TheOfficialListShowsReleasesFirstAndSaysWhenItFails) {
  tk::driver::script_message_boxes({});
  play([&](const ShownUpdateWindow& u) {
    load(u, "官方原版");
    ASSERT_EQ(tk::item_count(u.list), 55);
    EXPECT_EQ(u.row(1), (Row{"1.8.9", "正式版", "2015-12-03T09:24:39+00:00"}));
    // This snapshot is newer than the release in row 1 and still comes after it, so the kind
    // decides the order before the date does.
    EXPECT_EQ(u.row(35), (Row{"15w51b", "快照预览版", "2015-12-17T15:30:41+00:00"}));
    // The current list could not be had here. Falling back to the old one is no failure and raises
    // no box.
    EXPECT_TRUE(tk::driver::shown_message_boxes().empty());

    // With this file gone both addresses fail. load() still sees its request, since it counts
    // those for the current list.
    fs::remove(served.folder.path() / "vendor/Minecraft.Download/versions/versions.json");
    tk::set_selected_index(u.list, 1);
    load(u, "官方原版");
    EXPECT_EQ(tk::item_count(u.list), 0);
    EXPECT_FALSE(tk::is_enabled(u.install));
  });
  const auto boxes = tk::driver::shown_message_boxes();
  // One box for the whole failed load, not one for each address tried.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "设置");
  EXPECT_EQ(boxes[0].text, "获取列表失败");
  EXPECT_EQ(boxes[0].buttons, std::vector<std::string>{"确认"});
}

TEST_F(UpdateWindowTest, TheCurrentListIsShownAndItsInstallRefusesAManifestThatDoesNotMatch) {
  // The vendor's current list, with its first two releases on this server:
  // 1.20.2 under a digest its manifest does not have, 1.20.1 under its own.
  nlohmann::ordered_json list = nlohmann::ordered_json::parse(test::vendor_fixture("version_manifest_v2.json"));
  const std::string jar = "game jar";
  served.add("files/client.jar", jar);
  // Built after the jar, because it carries the jar's address, digest and size.
  const std::string manifest =
      nlohmann::json{
          {"id", "1.20.1"},
          {"downloads",
           {{"client",
             {{"url", served.url("/files/client.jar")}, {"sha1", test::sha1_hex(jar)}, {"size", jar.size()}}}}}}
          .dump();
  served.add("files/1.20.1.json", manifest);
  for (auto& v : list["versions"]) {
    if (v["id"] == "1.20.1") v["sha1"] = test::sha1_hex(manifest);
    // Both versions lead to the same served manifest. The listed digest alone decides that 1.20.1
    // is accepted and 1.20.2 refused.
    if (v["id"] == "1.20.1" || v["id"] == "1.20.2") v["url"] = served.url("/files/1.20.1.json");
  }
  // With the current list available, the old one must not be asked for at all, which is checked
  // after play().
  served.add("meta/mc/game/version_manifest_v2.json", list.dump());
  tk::driver::script_message_boxes({tk::Answer::ok});
  int downloads = 0;
  play([&](const ShownUpdateWindow& u) {
    load(u, "官方原版");
    ASSERT_EQ(tk::item_count(u.list), 652);
    EXPECT_EQ(u.row(1), (Row{"1.20.2", "正式版", "2023-09-20T09:02:57+00:00"}));
    // Rows 82 and 83 pin the border between the two kinds: a release of 2011 is followed by a
    // snapshot of 2023.
    EXPECT_EQ(u.row(82), (Row{"1.0", "正式版", "2011-11-17T22:00:00+00:00"}));
    EXPECT_EQ(u.row(83), (Row{"23w43b", "快照预览版", "2023-10-26T13:46:16+00:00"}));

    // A hook answers to one showing of a window, so one is registered for each download expected.
    tk::driver::when_shown("更新资源", [&](tk::WindowId) { ++downloads; });
    tk::set_selected_index(u.list, 1);
    tk::driver::click(u.install);
    // A refused manifest must not leave even the version's folder behind.
    EXPECT_FALSE(fs::exists(version_dir("1.20.2")));

    for (int i = 0; i < 2; ++i) tk::driver::when_shown("更新资源", [&](tk::WindowId) { ++downloads; });
    tk::set_selected_index(u.list, 2);
    tk::driver::click(u.install);
  });
  EXPECT_EQ(requests_for("/vendor/Minecraft.Download/versions/versions.json"), 0);
  const auto boxes = tk::driver::shown_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "设置");
  EXPECT_EQ(boxes[0].text, manifest_refused_text);
  EXPECT_EQ(downloads, 3);  // the refused manifest, then the good one and its jar
  // Once for each of the two versions. The jar is fetched once, as the refused manifest leads to
  // no second download.
  EXPECT_EQ(requests_for("/files/1.20.1.json"), 2);
  EXPECT_EQ(requests_for("/files/client.jar"), 1);
  EXPECT_EQ(test::read_bytes(version_manifest("1.20.1")), manifest);
  EXPECT_EQ(test::read_bytes(version_jar("1.20.1")), jar);
}

TEST_F(UpdateWindowTest, InstallsTheClickedPackageOrVersion) {
  // Whether the Update window takes input while each Download window is up.
  std::vector<std::string> fetched;
  // Takes the window id by value, because the hook runs after this call has returned. `fetched`
  // outlives play() and can be held by reference.
  auto watch_download = [&](tk::WindowId update) {
    tk::driver::when_shown("更新资源", [&, update](tk::WindowId) {
      fetched.push_back(tk::is_window_enabled(update) ? "enabled" : "disabled");
    });
  };
  play([&](const ShownUpdateWindow& u) {
    watch_download(u.window);
    tk::set_selected_index(u.list, 1);
    tk::driver::click(u.install);
    // Read straight after the click, so the click must not return before the package is unpacked.
    EXPECT_EQ(test::read_bytes(game_dir() / path_from_utf8("mods/整合.jar")), "mod");
    EXPECT_FALSE(fs::exists(temp_download_file()));
    EXPECT_TRUE(tk::is_window_enabled(u.window));

    // A record without an address installs nothing.
    tk::set_selected_index(u.list, 3);
    tk::driver::click(u.install);

    load(u, "官方原版");
    // The first hook was used up by the package, so the official version needs another.
    watch_download(u.window);
    tk::set_selected_index(u.list, 1);
    tk::driver::click(u.install);
  });
  // The window is locked while a package downloads but not while an official version does. The
  // second install adds one entry because one hook was waiting for it.
  EXPECT_EQ(fetched, (std::vector<std::string>{"disabled", "enabled"}));
  EXPECT_EQ(test::read_bytes(version_jar("1.8.9")), "jar");
  EXPECT_EQ(test::read_bytes(version_manifest("1.8.9")), "{}");
  EXPECT_EQ(requests_for("/pkg/"), 2);  // one package and its signature
}

TEST_F(UpdateWindowTest, ItSaysWhyAPackageWasNotInstalled) {
  // Replaces the signature with one by a new key over the same archive, so the key is the only
  // thing that does not match.
  served.add("pkg/current.zip.sig",
             test::SigningKey().sign(test::read_bytes(served.folder.path() / "pkg/current.zip")));
  // The name joins the record's first two fields, 1.4.7 and 工业. An empty folder is enough for the
  // name to count as taken.
  fs::create_directories(version_dir("1.4.7工业"));
  tk::driver::script_message_boxes({tk::Answer::ok, tk::Answer::ok});
  play([&](const ShownUpdateWindow& u) {
    tk::set_selected_index(u.list, 1);  // signed with another key
    tk::driver::click(u.install);
    tk::set_selected_index(u.list, 2);  // a legacy package named as an installed version
    tk::driver::click(u.install);
  });
  const auto boxes = tk::driver::shown_message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "设置");
  EXPECT_EQ(boxes[0].text, "文件校验失败");
  EXPECT_EQ(boxes[1].text, "已经有名为1.4.7工业的游戏,请先把它改名或删除");
  EXPECT_FALSE(fs::exists(game_dir() / "mods"));
  // The folder that held the name is left as it was.
  EXPECT_TRUE(fs::is_empty(version_dir("1.4.7工业")));
  // The name is checked before anything is downloaded.
  EXPECT_EQ(requests_for("/pkg/legacy.zip"), 0);
}

TEST_F(UpdateWindowTest, ClosingTheWindowDuringALoadIsHarmless) {
  // Settle the threads that a first window starts for good (fonts, the server's connections).
  play([](const ShownUpdateWindow&) {});
  // Taken after one full round, so that threads which stay for good are part of the baseline.
  const int threads_before = test::thread_count();
  play([&](const ShownUpdateWindow& u) {
    tk::driver::click(u.modes.at("Forge+OptiFine"));
    // Makes sure that the load is under way when the script ends and play() closes the window.
    ASSERT_TRUE(test::eventually([&] { return requests_for("/update/briskletnew/foupdate.ini") == 1; }));
  });
  // The window is gone while its load waits for the answer; the load then finds no controls and ends.
  gate.open();
  // Events are processed between the looks at the count, so that work the ending load hands to
  // this thread can run.
  EXPECT_TRUE(test::eventually([&] {
    tk::driver::process_events(5);
    return test::thread_count() <= threads_before;
  }));
  play([&](const ShownUpdateWindow& u) { EXPECT_EQ(tk::item_count(u.list), 3); });
}

TEST_F(UpdateWindowTest, TheSoundFileButtonFetchesTheSoundIndexOverTheWindow) {
  served.add("vendor/Minecraft.Download/indexes/legacy.json", R"({"objects":{}})");
  std::vector<std::string> windows;
  // Two hooks, because two windows of this title are expected and each hook serves one.
  for (int i = 0; i < 2; ++i) tk::driver::when_shown("更新资源", [&](tk::WindowId) { windows.push_back("更新资源"); });
  play([&](const ShownUpdateWindow& u) { tk::driver::click(tk::driver::find_control(u.window, "更新声音文件")); });
  // The doubled slash belongs to the path the launcher asks for, and the match is literal.
  EXPECT_EQ(requests_for("/update//briskletnew/assets"), 1);
  EXPECT_EQ(requests_for("/vendor/Minecraft.Download/indexes/legacy.json"), 1);
  EXPECT_EQ(test::read_bytes(asset_index_file("legacy")), R"({"objects":{}})");
  EXPECT_EQ(windows.size(), 2u);  // the index's Download window, then the empty batch
}

// The loader mode as a player uses it: the lists come from the loader's own
// server, a game version with no loader says so, and the version installs
// under the name typed, over a game version already installed.
TEST_F(UpdateWindowTest, TheLoaderModeInstallsTheChosenVersionsUnderTheNameTyped) {
  served.add("fabric-meta/v2/versions/game", test::fixture_bytes("loaders/fabric-game-versions.json"));
  served.add("quilt-meta/v3/versions/game", test::fixture_bytes("loaders/quilt-game-versions.json"));
  serve_fabric_over_installed_game();
  tk::driver::script_message_boxes({});
  play([&](const ShownUpdateWindow& u) {
    // Starts from a list mode, so that the return to Forge at the end can show its list and
    // caption restored.
    load(u, "Forge");
    tk::driver::click(u.modes.at("模组加载器"));
    // The drop-downs are told apart by their order alone: loader, game version, loader version.
    std::vector<tk::ControlId> choices;
    tk::ControlId name = 0;
    for (tk::ControlId c : tk::driver::controls(u.window)) {
      if (tk::driver::kind(c) == tk::ControlKind::drop_down) choices.push_back(c);
      if (tk::driver::kind(c) == tk::ControlKind::edit) name = c;
    }
    ASSERT_EQ(choices.size(), 3u);
    const tk::ControlId loader = choices[0], game = choices[1], loader_version = choices[2];
    ASSERT_TRUE(test::eventually([&] { return u.loaded(); }));
    EXPECT_FALSE(tk::is_visible(u.list));
    // The same button under another caption, reached through the id stored when the window opened.
    EXPECT_EQ(tk::text(u.install), "安装");
    EXPECT_EQ(tk::item_text(loader, 2), "Quilt");
    ASSERT_EQ(tk::item_count(game), 3);
    EXPECT_EQ(tk::item_text(game, 1), "1.20.2  (稳定版)");
    EXPECT_EQ(tk::item_text(game, 2), "23w43b");
    EXPECT_EQ(tk::item_count(loader_version), 0);  // the server has none for 1.20.2
    EXPECT_FALSE(tk::is_enabled(u.install));

    tk::driver::pick_item(game, 3);
    // The button becomes enabled once a loader version is chosen, so this also waits for the list
    // of loader versions.
    ASSERT_TRUE(test::eventually([&] { return tk::is_enabled(u.install); }));
    EXPECT_EQ(tk::item_text(loader_version, 1), "0.16.0-beta.1");
    // Row 1 is a beta, so the choice passes over it to row 2.
    EXPECT_EQ(tk::selected_index(loader_version), 2);  // the newest stable one
    // The suggested name is made of the loader, its version and the game version. The typed name
    // replaces it below.
    EXPECT_EQ(tk::text(name), "fabric-loader-0.15.11-1.20.1");
    tk::set_text(name, "我的Fabric");
    tk::driver::click(u.install);
    EXPECT_TRUE(fs::is_regular_file(version_manifest("我的Fabric")));
    EXPECT_EQ(test::read_bytes(libraries_dir() / "net/fabricmc/fabric-loader/0.15.11/fabric-loader-0.15.11.jar"),
              "fabric");

    // Another loader brings its own lists.
    tk::driver::pick_item(loader, 2);
    // Changing the loader selects the first game version again, 1.20.2, and not the 1.20.1 picked
    // before.
    ASSERT_TRUE(test::eventually([&] { return requests_for("/quilt-meta/v3/versions/loader/1.20.2") == 1; }));
    ASSERT_TRUE(test::eventually([&] { return tk::is_enabled(game); }));
    EXPECT_EQ(tk::item_count(game), 3);
    // No loader list is served for Quilt, so there is nothing to install.
    EXPECT_FALSE(tk::is_enabled(u.install));

    load(u, "Forge");
    EXPECT_TRUE(tk::is_visible(u.list));
    EXPECT_FALSE(tk::is_visible(game));
    EXPECT_EQ(tk::text(u.install), "更新游戏");
  });
  std::vector<std::string> texts;
  for (const auto& b : tk::driver::shown_message_boxes()) texts.push_back(b.text);
  EXPECT_EQ(texts, std::vector<std::string>{"版本我的Fabric安装完成"});
  EXPECT_EQ(requests_for("/meta/"), 0);  // the game version was there
}

// Forge in the loader mode: its lists from the maven metadata, the
// recommended version chosen, and an installer whose processor runs with the
// Java asked for over the window.
TEST_F(UpdateWindowTest, TheLoaderModeInstallsForgeFromItsInstaller) {
  SKIP_WITHOUT_A_JAVA_THAT_RUNS_PROGRAMS();
  using Json = nlohmann::ordered_json;
  // The loader mode opens on Fabric, so its game list is needed before Forge can be picked.
  served.add("fabric-meta/v2/versions/game", test::fixture_bytes("loaders/fabric-game-versions.json"));
  served.add("forge-maven/net/minecraftforge/forge/maven-metadata.xml",
             test::fixture_bytes("loaders/forge-maven-metadata.xml"));
  served.add("forge-files/net/minecraftforge/forge/promotions_slim.json",
             test::fixture_bytes("loaders/forge-promotions.json"));
  // `made` is the Maven path of the coordinate used in the profile:
  // net.minecraftforge:forge:1.0:made@txt becomes net/minecraftforge/forge/1.0/forge-1.0-made.txt.
  const std::string processor = test::read_bytes(TEST_PROCESSOR_JAR),
                    made = "net/minecraftforge/forge/1.0/forge-1.0-made.txt";
  served.add("forge-maven/brisklet/test/processor/1.0/processor-1.0.jar", processor);
  // One processor, which is to write the text "made" to the file behind {MADE}; the profile also
  // states the digest of that output. The processor's own jar is listed as a library with its
  // address and digest. The outermost extra braces around its entry, and around the library's,
  // make arrays of one object.
  const Json profile = {{"minecraft", "1.20.1"},
                        {"data", {{"MADE", {{"client", "[net.minecraftforge:forge:1.0:made@txt]"}}}}},
                        {"processors",
                         {{{"jar", "brisklet.test:processor:1.0"},
                           {"args", {"--text", "made", "{MADE}"}},
                           {"outputs", {{"{MADE}", "'" + test::sha1_hex("made") + "'"}}}}}},
                        {"libraries",
                         {{{"name", "brisklet.test:processor:1.0"},
                           {"downloads",
                            {{"artifact",
                              {{"path", "brisklet/test/processor/1.0/processor-1.0.jar"},
                               {"url", served.url("/forge-maven/brisklet/test/processor/1.0/processor-1.0.jar")},
                               {"sha1", test::sha1_hex(processor)}}}}}}}}};
  const Json version = {{"id", "1.20.1-forge-47.2.0"}, {"inheritsFrom", "1.20.1"}, {"mainClass", "M"}};
  // The installer's version joins game and loader version, 1.20.1-47.2.0, and occurs in both the
  // folder and the file name.
  const fs::path installer =
      served.folder.path() / "forge-maven/net/minecraftforge/forge/1.20.1-47.2.0/forge-1.20.1-47.2.0-installer.jar";
  test::make_zip(installer, {{"install_profile.json", profile.dump()}, {"version.json", version.dump()}});
  test::write_bytes(version_manifest("1.20.1"), R"({"id": "1.20.1", "mainClass": "M"})");
  tk::driver::script_message_boxes({});
  play([&](const ShownUpdateWindow& u) {
    tk::driver::click(u.modes.at("模组加载器"));
    std::vector<tk::ControlId> choices;
    for (tk::ControlId c : tk::driver::controls(u.window))
      if (tk::driver::kind(c) == tk::ControlKind::drop_down) choices.push_back(c);
    ASSERT_EQ(choices.size(), 3u);
    ASSERT_TRUE(test::eventually([&] { return u.loaded(); }));
    EXPECT_EQ(tk::item_text(choices[0], 3), "Forge");
    EXPECT_EQ(tk::item_text(choices[0], 4), "NeoForge");
    tk::driver::pick_item(choices[0], 3);
    ASSERT_TRUE(test::eventually([&] { return tk::is_enabled(u.install); }));
    EXPECT_EQ(tk::item_text(choices[1], 1), "1.20.1  (稳定版)");
    EXPECT_EQ(tk::item_text(choices[2], 2), "47.2.0  (稳定版)");
    // Row 2 is selected, not the first, because 47.2.0 is the version marked as stable.
    EXPECT_EQ(tk::selected_index(choices[2]), 2);
    tk::driver::click(u.install);
  });
  std::vector<std::string> texts;
  for (const auto& b : tk::driver::shown_message_boxes()) texts.push_back(b.text);
  EXPECT_EQ(texts, std::vector<std::string>{"版本1.20.1-forge-47.2.0安装完成"});
  EXPECT_EQ(javas_asked, std::vector<std::string>{"1.20.1"});
  // The file is in neither the installer nor the server's folder, so its presence shows that the
  // processor ran.
  EXPECT_EQ(test::read_bytes(libraries_dir() / made), "made");
  EXPECT_TRUE(fs::is_regular_file(version_manifest("1.20.1-forge-47.2.0")));
}

namespace {

// Gives the texts in the order the boxes were shown, so a comparison with a full list also proves
// that no other box appeared.
std::vector<std::string> message_texts() {
  std::vector<std::string> texts;
  for (const auto& b : tk::driver::shown_message_boxes()) texts.push_back(b.text);
  return texts;
}

}  // namespace

// The import as a player makes it: the button below the loader form, the
// file dialog, the box with the pack's name and its optional files (a name
// already taken is refused there, one file is left out), the install while
// the window takes no input, then the version in place with its own game
// directory.
TEST_F(UpdateWindowTest, APackIsImportedFromItsButtonThroughTheBox) {
  serve_fabric_over_installed_game();
  const Path pack = make_pack();
  // An empty folder is enough to make the name taken.
  fs::create_directories(version_dir("Taken"));
  tk::driver::script_message_boxes({});
  std::vector<std::string> box_labels, ticks_shown;
  // Plays the whole box from inside the hook, which must be registered before the import button is
  // clicked.
  tk::driver::when_shown("导入整合包", [&](tk::WindowId box) {
    // Searched in the box, since the Update window's own install button has the same caption in
    // the loader mode.
    tk::ControlId name = 0, install = tk::driver::find_control(box, "安装"), shader = 0;
    for (tk::ControlId c : tk::driver::controls(box)) {
      const tk::ControlKind kind = tk::driver::kind(c);
      if (kind == tk::ControlKind::label) box_labels.push_back(tk::text(c));
      if (kind == tk::ControlKind::edit) name = c;
      // Read before anything is clicked, so this records which optional files are ticked at first.
      if (kind == tk::ControlKind::check_box && tk::is_checked(c)) ticks_shown.push_back(tk::text(c));
      if (kind == tk::ControlKind::check_box && tk::text(c) == "shaderpacks/optional-shader.zip") shader = c;
    }
    EXPECT_EQ(tk::text(name), "Test Pack");
    tk::set_text(name, "Taken");
    tk::driver::click(install);
    // A refused name leaves the box open for another try.
    EXPECT_TRUE(tk::window_exists(box));
    tk::set_text(name, "我的整合包");
    // The file was ticked, so this click leaves it out.
    tk::driver::click(shader);
    tk::driver::click(install);
  });
  play([&](const ShownUpdateWindow& u) {
    // Found by its caption even while hidden, so its visibility can be compared before and after
    // the mode changes.
    const tk::ControlId import_button = tk::driver::find_control(u.window, "导入整合包");
    EXPECT_FALSE(tk::is_visible(import_button));
    tk::driver::click(u.modes.at("模组加载器"));
    EXPECT_TRUE(test::eventually([&] { return u.loaded(); }));
    EXPECT_TRUE(tk::is_visible(import_button));
    // Set before the click, because the dialog takes its answer from here.
    tk::driver::set_next_file_dialog_result(pack.string());
    tk::driver::click(import_button);
    EXPECT_FALSE(tk::is_window_enabled(u.window));  // the optional mod is held back
    gate.open();
    // The first box refuses the taken name and the second reports the end, so the count of two
    // means the install is over.
    EXPECT_TRUE(test::eventually([] { return tk::driver::shown_message_boxes().size() == 2; }));
    EXPECT_TRUE(tk::is_window_enabled(u.window));
  });
  EXPECT_EQ(box_labels,
            (std::vector<std::string>{"整合包: Test Pack 1.0.0", "需要Minecraft 1.20.1和Fabric 0.15.11,没有的会先安装",
                                      "版本名称", "可选文件(不需要的请取消勾选):"}));
  EXPECT_EQ(ticks_shown, (std::vector<std::string>{"mods/optional-mod.jar", "shaderpacks/optional-shader.zip"}));
  EXPECT_EQ(message_texts(), (std::vector<std::string>{"已有名为“Taken”的版本", "版本我的整合包安装完成"}));

  const Path version = version_dir("我的整合包");
  for (const char* file : {"mods/required-mod.jar", "mods/optional-mod.jar", "resourcepacks/textures.zip"})
    EXPECT_TRUE(fs::is_regular_file(version / file)) << file;
  // Leaving out the one shader file means that its folder is not created and, as checked next, its
  // host is not asked.
  EXPECT_FALSE(fs::exists(version / "shaderpacks"));
  EXPECT_EQ(requests_for("/packfiles/gitlab.com/"), 0);
  EXPECT_EQ(requests_for("/packfiles/cdn.modrinth.com/data/gone/required-mod.jar"), 1);  // then its second address
  // For a file found in both override folders, the client's copy wins.
  EXPECT_EQ(test::read_bytes(version / "options.txt"), "from client-overrides");
  EXPECT_EQ(test::read_bytes(version / "config/mod.cfg"), "from overrides");
  EXPECT_TRUE(version_entry("我的整合包").has_own_game_dir);
  // The pack's version builds on the Fabric version installed along with it, which in turn appears
  // in the list below.
  EXPECT_EQ(nlohmann::json::parse(test::read_bytes(version_manifest("我的整合包")))["inheritsFrom"],
            "fabric-loader-0.15.11-1.20.1");
  // The lower-case fabric entry comes before Taken, so this is not plain byte order. Taken is
  // listed although its folder is empty.
  EXPECT_EQ(list_installed_versions(),
            (std::vector<std::string>{"1.20.1", "fabric-loader-0.15.11-1.20.1", "Taken", "我的整合包"}));
}

// A pack that cannot be installed says why before any box, and nothing is
// installed; a cancelled dialog does nothing at all.
TEST_F(UpdateWindowTest, ARefusedPackShowsItsMessageAndInstallsNothing) {
  // Moves one file to a host that is not permitted and leaves the rest of the pack valid, so the
  // refusal can come from this address alone.
  const Path pack = make_pack(
      [](nlohmann::json& index) { index["files"][3]["downloads"][0] = "https://files.example.net/textures.zip"; });
  bool box_shown = false;
  tk::driver::when_shown("导入整合包", [&](tk::WindowId) { box_shown = true; });
  tk::driver::script_message_boxes({});
  play([&](const ShownUpdateWindow& u) {
    tk::driver::click(u.modes.at("模组加载器"));
    EXPECT_TRUE(test::eventually([&] { return u.loaded(); }));
    const tk::ControlId import_button = tk::driver::find_control(u.window, "导入整合包");
    tk::driver::set_next_file_dialog_result("");
    tk::driver::click(import_button);
    // Now the real pack, in the same window: the cancelled dialog must have left the button
    // usable.
    tk::driver::set_next_file_dialog_result(pack.string());
    tk::driver::click(import_button);
    EXPECT_TRUE(tk::is_window_enabled(u.window));
  });
  EXPECT_FALSE(box_shown);
  // Exactly one text, so the cancelled dialog raised no box of its own.
  EXPECT_EQ(message_texts(),
            (std::vector<std::string>{"整合包的下载地址位于不允许的网站“files.example.net”,没有安装"}));
  EXPECT_TRUE(list_installed_versions().empty());
  // The addresses are checked before the first download: even the files on permitted hosts were
  // not fetched.
  EXPECT_EQ(requests_for("/packfiles/"), 0);
}
