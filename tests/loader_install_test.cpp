#include "updates/loader_install.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "base/installed_versions.h"
#include "base/settings_store.h"
#include "downloads/transfer.h"
#include "fixture_files.h"
#include "game_start.h"
#include "launch/launch.h"
#include "listed_versions.h"
#include "net_test_support.h"
#include "sha1_hex.h"
#include "updates/loader_versions.h"

using namespace brisklet;
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

using test::Listed;
using test::listed;

TEST(LoaderVersions, ListsKeepTheServersOrderAndMarkTheStableOnes) {
  EXPECT_EQ(listed(parse_game_versions(test::fixture_bytes("loaders/fabric-game-versions.json"))),
            (Listed{{"1.20.2", true}, {"23w43b", false}, {"1.20.1", true}}));
  EXPECT_EQ(listed(parse_loader_versions(test::fixture_bytes("loaders/fabric-loader-versions.json"))),
            (Listed{{"0.16.0-beta.1", false}, {"0.15.11", true}}));
  // Quilt's loader entries carry no flag: a pre-release suffix marks the unstable ones.
  EXPECT_EQ(listed(parse_loader_versions(test::fixture_bytes("loaders/quilt-loader-versions.json"))),
            (Listed{{"0.26.1-beta.1", false}, {"0.26.0", true}}));
  EXPECT_EQ(listed(parse_game_versions(R"([{"stable": true}, {"version": "1.8"}, 3])")), (Listed{{"1.8", true}}));
  for (const char* not_a_list : {"", "{\"version\": \"1.20.1\"}", "<html>404</html>", "[1,"})
    EXPECT_FALSE(parse_game_versions(not_a_list)) << not_a_list;

  EXPECT_EQ(listed_text({"0.15.11", true}), "0.15.11  (稳定版)");
  EXPECT_EQ(listed_text({"23w43b", false}), "23w43b");
  EXPECT_EQ(default_version_name(LoaderKind::fabric, "1.20.1", "0.15.11"), "fabric-loader-0.15.11-1.20.1");
  EXPECT_EQ(default_version_name(LoaderKind::quilt, "1.20.1", "0.26.0"), "quilt-loader-0.26.0-1.20.1");
}

TEST(LoaderVersions, EachLoaderIsAskedAtItsOwnServerWithTheVersionsAsOnePathSegment) {
  const Addresses a = addresses_on("http://dev.test");
  EXPECT_EQ(game_versions_url(LoaderKind::fabric, a), "http://dev.test/fabric-meta/v2/versions/game");
  EXPECT_EQ(loader_versions_url(LoaderKind::quilt, "1.20.1", a),
            "http://dev.test/quilt-meta/v3/versions/loader/1.20.1");
  EXPECT_EQ(loader_profile_url(LoaderKind::fabric, "1.14 Pre-Release 1", "0.15.11", a),
            "http://dev.test/fabric-meta/v2/versions/loader/1.14%20Pre-Release%201/0.15.11/profile/json");
  EXPECT_EQ(loader_profile_url(LoaderKind::quilt, "..", "../x?y", a),
            "http://dev.test/quilt-meta/v3/versions/loader/%2E%2E/..%2Fx%3Fy/profile/json");
}

namespace {

// A development server with the vendor's 1.20.1 (the test game as its jar) and
// both loaders' metadata and maven repositories, as their servers publish them.
class LoaderInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The loader list's path is also the folder of its profiles: no plain file.
    served.server.get("/fabric-meta/v2/versions/loader/1.20.1", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(test::fixture_bytes("loaders/fabric-loader-versions.json"), "application/json");
    });
    ASSERT_NE(served.server.start(), 0);
    addresses = addresses_on(served.server.base_url());
    set_run_directory(run_dir.path());  // the served folder made one of its own
    test::prepare_launch();
    settings::write(settings::first_run, "假");
    serve_game_version("1.20.1");
    served.add("fabric-meta/v2/versions/game", test::fixture_bytes("loaders/fabric-game-versions.json"));
    served.add("fabric-meta/v2/versions/loader/1.20.1/0.15.11/profile/json", profile("fabric-profile.json"));
    served.add("quilt-meta/v3/versions/loader/1.20.1/0.26.0/profile/json", profile("quilt-profile.json"));
    serve_library("fabric-maven/org/ow2/asm/asm/9.6/asm-9.6.jar", "asm 9.6 stand-in", false);
    serve_library("fabric-maven/net/fabricmc/intermediary/1.20.1/intermediary-1.20.1.jar", "intermediary", true);
    serve_library("fabric-maven/net/fabricmc/fabric-loader/0.15.11/fabric-loader-0.15.11.jar", "fabric", true);
    serve_library("quilt-maven/repository/release/org/quiltmc/quilt-loader/0.26.0/quilt-loader-0.26.0.jar", "quilt",
                  false);
  }

  // The fixture with its repositories on this server.
  std::string profile(const std::string& fixture) const {
    std::string text = test::fixture_bytes("loaders/" + fixture);
    for (const auto& [host, here] : {std::pair{std::string(builtin::fabric_maven), addresses.fabric_maven},
                                     std::pair{std::string(builtin::quilt_maven), addresses.quilt_maven}})
      for (size_t at; (at = text.find(host)) != std::string::npos;) text.replace(at, host.size(), here);
    return text;
  }

  void serve_library(const std::string& path, const std::string& bytes, bool with_sha1) {
    served.add(path, bytes);
    if (with_sha1) served.add(path + ".sha1", test::sha1_hex(bytes) + "\n");
  }

  // A modern vendor manifest reduced to what a start needs, in the current list.
  void serve_game_version(const std::string& id) {
    const std::string jar = test::read_bytes(TEST_GAME_JAR);
    served.add("data/client.jar", jar);
    const Json manifest = {
        {"id", id},
        {"type", "release"},
        {"mainClass", "net.minecraft.client.main.Main"},
        {"arguments",
         {{"game", {"--username", "${auth_player_name}", "--version", "${version_name}"}},
          {"jvm", {"-cp", "${classpath}"}}}},
        {"libraries", Json::array()},
        {"downloads",
         {{"client", {{"url", served.url("/data/client.jar")}, {"sha1", test::sha1_hex(jar)}, {"size", jar.size()}}}}}};
    const std::string bytes = manifest.dump();
    served.add("meta/v1/" + id + ".json", bytes);
    const Json list = {{"versions",
                        {{{"id", id},
                          {"type", "release"},
                          {"releaseTime", "2023-06-12T13:25:51+00:00"},
                          {"url", served.url("/meta/v1/" + id + ".json")},
                          {"sha1", test::sha1_hex(bytes)}}}}};
    served.add("meta/mc/game/version_manifest_v2.json", list.dump());
  }

  std::string install(LoaderKind kind, const std::string& loader, const std::string& name,
                      const std::string& game = "1.20.1") {
    LoaderInstallPrompts prompts;
    prompts.fetch_file = [](const DownloadRequest& request) { TransferToFile(request.url, request.target); };
    prompts.fetch_files = [this](const std::vector<BatchItem>& files) {
      batches.push_back(files);
      run_batch(files);
    };
    return install_loader(kind, game, loader, name, addresses, prompts);
  }

  std::vector<std::string> start(const std::string& name) {
    return test::start_version(name, addresses, run_dir.path(), told);
  }

  // How often each path was asked for, exactly.
  size_t asked(const std::string& target) const {
    size_t n = 0;
    for (const auto& r : served.server.requests()) n += r.target == target;
    return n;
  }
  std::vector<std::string> asked_below(const std::string& prefix) const {
    std::vector<std::string> targets;
    for (const auto& r : served.server.requests())
      if (r.target.starts_with(prefix)) targets.push_back(r.target);
    return targets;
  }

  test::TempRunDir run_dir;
  test::ServedFolder served;
  Addresses addresses;
  std::vector<std::vector<BatchItem>> batches;
  std::vector<std::string> told;
};

}  // namespace

// Each loader lands as a version of its own, the game version installed under
// it, and starts through the profile's main class with both class paths.
TEST_F(LoaderInstallTest, FabricAndQuiltInstallOverTheGameVersionAndStart) {
  struct Case {
    LoaderKind kind;
    std::string loader, name, kind_recorded;
    std::vector<std::string> libraries;
  };
  const Case cases[] = {
      {LoaderKind::fabric,
       "0.15.11",
       "fabric-loader-0.15.11-1.20.1",
       "fabric",
       {"org/ow2/asm/asm/9.6/asm-9.6.jar", "net/fabricmc/intermediary/1.20.1/intermediary-1.20.1.jar",
        "net/fabricmc/fabric-loader/0.15.11/fabric-loader-0.15.11.jar"}},
      {LoaderKind::quilt,
       "0.26.0",
       "我的 Quilt",
       "quilt",
       {"net/fabricmc/intermediary/1.20.1/intermediary-1.20.1.jar",
        "org/quiltmc/quilt-loader/0.26.0/quilt-loader-0.26.0.jar"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(install(c.kind, c.loader, c.name), "") << c.name;
    const Json manifest = Json::parse(test::read_bytes(version_manifest(c.name)));
    EXPECT_EQ(manifest["id"], c.name);
    EXPECT_EQ(manifest["inheritsFrom"], "1.20.1");
    const std::vector<std::string> versions = list_installed_versions();
    EXPECT_NE(std::find(versions.begin(), versions.end(), c.name), versions.end()) << c.name;

    const std::string classpath = test::recorded_class_path(c.libraries, "1.20.1");
    EXPECT_EQ(start(c.name), (std::vector<std::string>{"kind=" + c.kind_recorded, classpath, "arg=--username",
                                                       "arg=Steve", "arg=--version", "arg=" + c.name}))
        << c.name;
  }
  EXPECT_TRUE(told.empty());
  // The game version came once, with the first loader; the shared library once.
  EXPECT_EQ(asked("/meta/v1/1.20.1.json"), 1u);
  EXPECT_EQ(asked("/fabric-maven/net/fabricmc/intermediary/1.20.1/intermediary-1.20.1.jar"), 1u);
}

// Each library is checked by the digest the profile gives or, without one,
// by its repository's: the asm entry names its own, the loader jar has a
// .sha1 beside it, the Quilt loader has neither and is taken as it comes.
TEST_F(LoaderInstallTest, LibrariesCarryEveryDigestKnownAndAWrongOneInstallsNothing) {
  ASSERT_EQ(install(LoaderKind::quilt, "0.26.0", "q"), "");
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].size(), 2u);
  EXPECT_EQ(batches[0][0].sha1s, std::vector<std::string>{test::sha1_hex("intermediary")});
  EXPECT_TRUE(batches[0][1].sha1s.empty());

  struct Case {
    std::string path, bytes;  // served in place of the library
  };
  const Case cases[] = {
      {"fabric-maven/org/ow2/asm/asm/9.6/asm-9.6.jar", "asm 9.6 changed!"},  // same size, other digest
      {"fabric-maven/net/fabricmc/fabric-loader/0.15.11/fabric-loader-0.15.11.jar", "another loader"},
  };
  for (const Case& c : cases) {
    const std::string kept = test::read_bytes(served.folder.path() / c.path);
    served.add(c.path, c.bytes);
    fs::remove_all(libraries_dir());
    EXPECT_EQ(install(LoaderKind::fabric, "0.15.11", "f"), "下载Fabric的库文件失败") << c.path;
    EXPECT_FALSE(fs::exists(version_dir("f"))) << c.path;
    const std::string below = c.path.substr(c.path.find('/') + 1);
    EXPECT_FALSE(fs::exists(libraries_dir() / below)) << c.path;
    served.add(c.path, kept);
  }
  EXPECT_EQ(install(LoaderKind::fabric, "0.15.11", "f"), "");
}

// Every refusal says which step failed and leaves no version of that name.
TEST_F(LoaderInstallTest, AFailedStepIsNamedAndLeavesNoVersion) {
  served.add("fabric-meta/v2/versions/loader/1.19/0.15.11/profile/json",
             R"({"id": "x", "inheritsFrom": "1.19", "mainClass": "M", "libraries": []})");
  served.add("fabric-meta/v2/versions/loader/1.20.1/0.1/profile/json",
             R"({"id": "x", "inheritsFrom": "1.19", "mainClass": "M", "libraries": []})");
  served.add(
      "fabric-meta/v2/versions/loader/1.20.1/0.2/profile/json",
      R"({"inheritsFrom": "1.20.1", "mainClass": "M", "libraries": [{"name": "a:b:1", "url": "file:///etc/"}]})");
  served.add("fabric-meta/v2/versions/loader/1.20.1/0.3/profile/json",
             R"({"inheritsFrom": "1.20.1", "mainClass": "M", "libraries": [{"name": "..:b:1"}]})");
  fs::create_directories(version_dir("taken"));
  struct Case {
    std::string game, loader, name, told;
  };
  const Case cases[] = {
      {"1.20.1", "0.15.11", "a/b", "版本名称\"a/b\"不能用作文件夹名"},
      {"1.20.1", "0.15.11", "..", "版本名称\"..\"不能用作文件夹名"},
      {"1.20.1", "0.15.11", "1.20.1", "版本名称不能与原版1.20.1相同"},
      {"1.20.1", "0.15.11", "taken", "版本taken已经存在"},
      {"1.20.1", "9.9", "v", "获取Fabric 9.9的版本配置失败"},               // no such profile
      {"1.20.1", "0.1", "v", "获取Fabric 0.1的版本配置失败"},               // a profile for another game version
      {"1.19", "0.15.11", "v", "安装原版1.19失败:版本列表中没有这个版本"},  // a game version the vendor lacks
      {"1.20.1", "0.2", "v", "下载Fabric的库文件失败"},                     // a repository that is no web address
      {"1.20.1", "0.3", "v", "下载Fabric的库文件失败"},                     // a library outside the libraries folder
  };
  for (const Case& c : cases) {
    EXPECT_EQ(install(LoaderKind::fabric, c.loader, c.name, c.game), c.told) << c.name << " " << c.loader;
    EXPECT_FALSE(fs::exists(version_manifest("v")));
  }
  EXPECT_TRUE(fs::is_directory(version_dir("taken")));
  EXPECT_FALSE(fs::exists(version_dir("1.19")));
  EXPECT_TRUE(batches.empty());
}

// What no digest vouches for (the lists, the profile, a .sha1) comes from the
// chosen source only, with the loader's own server behind a chosen mirror; a
// library its digest vouches for comes from the other source when the chosen
// one lacks it.
TEST_F(LoaderInstallTest, TheDownloadSourceAnswersFirstAndTheOtherOnlyWhereADigestVouches) {
  settings::write(settings::download_source, settings::mirror_source);
  // The mirror has the vendor's game version, a list and the asm jar, nothing else of the loader's.
  fs::create_directories(served.folder.path() / "download-mirror");
  for (const char* room : {"meta", "data"})
    fs::copy(served.folder.path() / room, served.folder.path() / "download-mirror" / room, fs::copy_options::recursive);
  served.add("download-mirror/fabric-meta/v2/versions/game", R"([{"version": "1.20.1-mirror", "stable": true}])");
  served.add("download-mirror/fabric-maven/org/ow2/asm/asm/9.6/asm-9.6.jar", "asm 9.6 stand-in");
  EXPECT_EQ(listed(load_game_versions(LoaderKind::fabric, addresses)), (Listed{{"1.20.1-mirror", true}}));
  EXPECT_EQ(listed(load_loader_versions(LoaderKind::fabric, "1.20.1", addresses)),
            (Listed{{"0.16.0-beta.1", false}, {"0.15.11", true}}));
  EXPECT_EQ(install(LoaderKind::fabric, "0.15.11", "f"), "");
  EXPECT_EQ(asked_below("/fabric-maven/org/ow2/"), std::vector<std::string>{});
  EXPECT_EQ(asked("/download-mirror/fabric-maven/org/ow2/asm/asm/9.6/asm-9.6.jar"), 1u);
  // The profile and the loader's .sha1 from the loader's server behind the
  // mirror that lacks them; the jar, vouched for now, from there too.
  const std::string loader = "/fabric-maven/net/fabricmc/fabric-loader/0.15.11/fabric-loader-0.15.11.jar";
  for (const std::string& path :
       {std::string("/fabric-meta/v2/versions/loader/1.20.1/0.15.11/profile/json"), loader + ".sha1", loader}) {
    EXPECT_EQ(asked("/download-mirror" + path), 1u) << path;
    EXPECT_EQ(asked(path), 1u) << path;
  }

  // With the vendor chosen the mirror is asked only for a library whose
  // digest is known, when the vendor's copy does not match it.
  settings::write(settings::download_source, "官方");
  const size_t mirror_asked = asked_below("/download-mirror/").size();
  EXPECT_EQ(listed(load_game_versions(LoaderKind::fabric, addresses)),
            (Listed{{"1.20.2", true}, {"23w43b", false}, {"1.20.1", true}}));
  served.add("fabric-maven/org/ow2/asm/asm/9.6/asm-9.6.jar", "asm 9.6 changed!");
  fs::remove_all(libraries_dir());
  EXPECT_EQ(install(LoaderKind::fabric, "0.15.11", "g"), "");
  EXPECT_EQ(test::read_bytes(libraries_dir() / "org/ow2/asm/asm/9.6/asm-9.6.jar"), "asm 9.6 stand-in");
  const std::vector<std::string> mirror = asked_below("/download-mirror/");
  EXPECT_EQ(std::vector<std::string>(mirror.begin() + long(mirror_asked), mirror.end()),
            std::vector<std::string>{"/download-mirror/fabric-maven/org/ow2/asm/asm/9.6/asm-9.6.jar"});
}
