#include "updates/pack_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "base/document_limit.h"
#include "base/installed_versions.h"
#include "base/settings_store.h"
#include "downloads/transfer.h"
#include "fixture_files.h"
#include "game_start.h"
#include "net_test_support.h"
#include "sha1_hex.h"
#include "updates/pack_loader.h"
#include "zip_support.h"

using namespace brisklet;
using Json = nlohmann::ordered_json;

namespace {

const std::string loader_version_name = "fabric-loader-0.15.11-1.20.1";

// The pack of tests/fixtures/mrpack: its index, its files served at the
// stand-in of each allowed host, its overrides, and a loader install that
// writes the parent version as the real one would.
class PackImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::pair<const char*, const char*> served_files[] = {
        {"cdn.modrinth.com/data/AANobbMI/versions/1.0.0/required-mod.jar", "required-mod.jar"},
        {"github.com/example/optional-mod/releases/download/2.0.0/optional-mod.jar", "optional-mod.jar"},
        {"raw.githubusercontent.com/example/textures/main/textures.zip", "textures.zip"},
        {"gitlab.com/example/shader/-/raw/main/optional-shader.zip", "optional-shader.zip"},
    };
    for (const auto& [at, file] : served_files)
      served.add(std::string("packfiles/") + at, test::fixture_bytes(std::string("mrpack/files/") + file));
    ASSERT_NE(served.server.start(), 0);
    addresses = addresses_on(served.server.base_url());
    index = Json::parse(test::fixture_bytes("mrpack/modrinth.index.json"));
    prompts.fetch_files = [](const std::vector<BatchItem>& files) { run_batch(files); };
    prompts.install_loader = [this](const LoaderRequest& request) {
      requests.push_back(request);
      test::write_bytes(version_manifest(loader_version_name),
                        Json{{"id", loader_version_name}, {"inheritsFrom", request.game_version}}.dump());
      return LoaderInstalled{loader_version_name, ""};
    };
  }

  Path pack() const { return run_dir.path() / "Test Pack.mrpack"; }
  std::vector<test::Entry> overrides() const {
    return {{"overrides/", ""},
            {"overrides/config/mod.cfg", "from overrides"},
            {"overrides/options.txt", "from overrides"},
            {"client-overrides/options.txt", "from client-overrides"},
            {"client-overrides/config/client.cfg", "client only"},
            {"server-overrides/config/server.cfg", "server only"}};
  }
  void make_pack(std::vector<test::Entry> extra = {}) {
    std::vector<test::Entry> entries = overrides();
    entries.insert(entries.begin(), test::Entry("modrinth.index.json", index.dump(2)));
    entries.insert(entries.end(), extra.begin(), extra.end());
    test::make_zip(pack(), entries);
  }
  // Every file and link below the run directory, by its path there.
  std::vector<std::string> files_in_run_dir() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(run_dir.path()))
      if (!e.is_directory() || e.is_symlink())
        names.push_back(test::relative_text(e.path(), run_dir.path()));
    std::sort(names.begin(), names.end());
    return names;
  }
  // The loader the pack needs from the loader install itself, on this server.
  void use_the_loader_install() {
    loader_prompts.fetch_file = [](const DownloadRequest& request) { TransferToFile(request.url, request.target); };
    loader_prompts.fetch_files = prompts.fetch_files;
    prompts.install_loader = [this](const LoaderRequest& request) {
      return install_pack_loader(request, addresses, loader_prompts);
    };
  }
  bool requested(const std::string& file) const {
    const auto all = served.server.requests();
    return std::any_of(all.begin(), all.end(), [&](const auto& r) { return r.target.ends_with("/" + file); });
  }

  test::ServedFolder served;
  test::TempRunDir run_dir;  // after the served folder, so that it is the run directory
  Addresses addresses;
  Json index;
  PackPrompts prompts;
  LoaderInstallPrompts loader_prompts;
  std::vector<LoaderRequest> requests;
};

}  // namespace

TEST_F(PackImportTest, APackInstallsAsItsOwnVersionOverTheLoader) {
  make_pack();
  const PackReading reading = read_pack(pack());
  ASSERT_TRUE(reading.plan) << reading.refusal;
  const PackIndex& read = reading.plan->index;
  EXPECT_EQ(read.name, "Test Pack");
  EXPECT_EQ(read.version_id, "1.0.0");
  std::vector<std::string> optional, all;
  for (const PackFile& f : read.files) (f.optional ? optional : all).push_back(f.path);
  EXPECT_EQ(optional, (std::vector<std::string>{"mods/optional-mod.jar", "shaderpacks/optional-shader.zip"}));
  EXPECT_EQ(all, (std::vector<std::string>{"mods/required-mod.jar", "resourcepacks/textures.zip"}));

  EXPECT_EQ(install_pack(*reading.plan, {}, read.name, addresses, prompts), "");

  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].loader, PackLoader::fabric);
  EXPECT_EQ(requests[0].game_version, "1.20.1");
  EXPECT_EQ(requests[0].loader_version, "0.15.11");
  const Path version = version_dir("Test Pack");
  for (const char* file : {"required-mod.jar", "optional-mod.jar", "textures.zip", "optional-shader.zip"}) {
    const std::string path = file == std::string("textures.zip")          ? "resourcepacks/textures.zip"
                             : file == std::string("optional-shader.zip") ? "shaderpacks/optional-shader.zip"
                                                                          : std::string("mods/") + file;
    EXPECT_EQ(test::read_bytes(version / path), test::fixture_bytes(std::string("mrpack/files/") + file)) << path;
  }
  EXPECT_FALSE(requested("server-only.jar"));                          // the client does not support it
  EXPECT_TRUE(requested("P7dR8mSH/versions/2.0.0/optional-mod.jar"));  // the first address, before the second
  EXPECT_EQ(test::read_bytes(version / "config/mod.cfg"), "from overrides");
  EXPECT_EQ(test::read_bytes(version / "options.txt"), "from client-overrides");
  EXPECT_EQ(test::read_bytes(version / "config/client.cfg"), "client only");
  EXPECT_TRUE(version_entry("Test Pack").has_own_game_dir);
  const Json manifest = Json::parse(test::read_bytes(version_manifest("Test Pack")));
  EXPECT_EQ(manifest, (Json{{"id", "Test Pack"}, {"inheritsFrom", loader_version_name}}));
  EXPECT_EQ(list_installed_versions(), (std::vector<std::string>{loader_version_name, "Test Pack"}));
  EXPECT_EQ(
      files_in_run_dir(),
      (std::vector<std::string>{
          ".minecraft/versions/Test Pack/Test Pack.json", ".minecraft/versions/Test Pack/config/client.cfg",
          ".minecraft/versions/Test Pack/config/mod.cfg", ".minecraft/versions/Test Pack/mods/optional-mod.jar",
          ".minecraft/versions/Test Pack/mods/required-mod.jar", ".minecraft/versions/Test Pack/options.txt",
          ".minecraft/versions/Test Pack/resourcepacks/textures.zip",
          ".minecraft/versions/Test Pack/shaderpacks/optional-shader.zip", ".minecraft/versions/Test Pack/游戏独立",
          ".minecraft/versions/" + loader_version_name + "/" + loader_version_name + ".json", "Test Pack.mrpack"}));
}

TEST_F(PackImportTest, AnOptionalFileLeftOutIsNeitherFetchedNorPlaced) {
  make_pack();
  const PackReading reading = read_pack(pack());
  ASSERT_TRUE(reading.plan) << reading.refusal;
  EXPECT_EQ(install_pack(*reading.plan, {"shaderpacks/optional-shader.zip"}, "Shaders Off", addresses, prompts), "");
  EXPECT_FALSE(std::filesystem::exists(version_dir("Shaders Off") / "shaderpacks/optional-shader.zip"));
  EXPECT_FALSE(requested("optional-shader.zip"));
  EXPECT_TRUE(std::filesystem::exists(version_dir("Shaders Off") / "mods/optional-mod.jar"));
  EXPECT_TRUE(std::filesystem::exists(version_dir("Shaders Off") / "mods/required-mod.jar"));
}

TEST_F(PackImportTest, TheNameMustBeAFreeFolderNameAndAFailedLoaderLeavesNoVersion) {
  make_pack();
  const PackReading reading = read_pack(pack());
  ASSERT_TRUE(reading.plan) << reading.refusal;
  std::filesystem::create_directories(version_dir("Taken"));
  EXPECT_EQ(install_pack(*reading.plan, {}, "Taken", addresses, prompts), "已有名为“Taken”的版本");
  EXPECT_EQ(install_pack(*reading.plan, {}, "a/b", addresses, prompts), "版本名称“a/b”不能用作文件夹名");
  EXPECT_EQ(install_pack(*reading.plan, {}, "..", addresses, prompts), "版本名称“..”不能用作文件夹名");
  EXPECT_TRUE(served.server.requests().empty());
  // The box asks more: the versions the pack installs beneath it would take the name first.
  const std::pair<const char*, std::string> names[] = {
      {"Test Pack", ""},
      {"Taken", "已有名为“Taken”的版本"},
      {"a:b", "版本名称“a:b”不能用作文件夹名"},
      {"1.20.1", "版本名称“1.20.1”是整合包所需的版本,请换一个名称"},
      {"fabric-loader-0.15.11-1.20.1", "版本名称“fabric-loader-0.15.11-1.20.1”是整合包所需的版本,请换一个名称"},
  };
  for (const auto& [name, problem] : names)
    EXPECT_EQ(pack_version_name_problem(reading.plan->index, name), problem) << name;

  prompts.install_loader = [](const LoaderRequest&) { return LoaderInstalled{"", "模组加载器下载失败"}; };
  EXPECT_EQ(install_pack(*reading.plan, {}, "Test Pack", addresses, prompts), "模组加载器下载失败");
  EXPECT_EQ(list_installed_versions(), (std::vector<std::string>{"Taken"}));
  EXPECT_FALSE(std::filesystem::exists(pack_staging_dir("Test Pack")));
}

// Each hostile pack is refused with its reason: nothing outside the run
// directory's own files is written and no version is left, whether the pack
// is refused when it is read or fails on the way.
TEST_F(PackImportTest, HostilePacksAreRefusedAndLeaveNothing) {
  const std::string outside = (run_dir.path() / "escape.jar").string();
  struct Case {
    const char* what;
    std::function<void(Json&)> change;
    std::vector<test::Entry> extra_entries;
    std::string refusal;
  } cases[] = {
      {"a path with ..",
       [](Json& i) { i["files"][0]["path"] = "mods/../../../escape.jar"; },
       {},
       "整合包的文件路径“mods/../../../escape.jar”超出了游戏目录,没有安装"},
      {"an absolute path",
       [&](Json& i) { i["files"][0]["path"] = outside; },
       {},
       "整合包的文件路径“" + outside + "”超出了游戏目录,没有安装"},
      {"a backslash path",
       [](Json& i) { i["files"][0]["path"] = "mods\\..\\..\\escape.jar"; },
       {},
       "整合包的文件路径“mods\\..\\..\\escape.jar”超出了游戏目录,没有安装"},
      {"a drive letter",
       [](Json& i) { i["files"][0]["path"] = "C:/escape.jar"; },
       {},
       "整合包的文件路径“C:/escape.jar”超出了游戏目录,没有安装"},
      {"an override entry escaping",
       [](Json&) {},
       {{"overrides/../../escape.jar", "x"}},
       "整合包中的“overrides/../../escape.jar”超出了游戏目录,没有安装"},
      {"an override entry with a backslash",
       [](Json&) {},
       {{"overrides\\..\\escape.jar", "x"}},
       "整合包中的“overrides\\..\\escape.jar”超出了游戏目录,没有安装"},
      {"an override link",
       [](Json&) {},
       {{"overrides/mods/link.jar", "/etc/passwd", 0120777}},
       "整合包中的“overrides/mods/link.jar”是一个链接,没有安装"},
      {"a host outside the allowed list",
       [](Json& i) { i["files"][3]["downloads"][0] = "https://files.example.net/textures.zip"; },
       {},
       "整合包的下载地址位于不允许的网站“files.example.net”,没有安装"},
      {"a second address outside the allowed list",
       [](Json& i) { i["files"][1]["downloads"][1] = "https://files.example.net/optional-mod.jar"; },
       {},
       "整合包的下载地址位于不允许的网站“files.example.net”,没有安装"},
      {"an allowed host's name inside another host's",
       [](Json& i) { i["files"][0]["downloads"][0] = "https://cdn.modrinth.com.example.net/x.jar"; },
       {},
       "整合包的下载地址位于不允许的网站“cdn.modrinth.com.example.net”,没有安装"},
      {"an http address",
       [](Json& i) { i["files"][0]["downloads"][0] = "http://cdn.modrinth.com/data/x/required-mod.jar"; },
       {},
       "整合包的下载地址“http://cdn.modrinth.com/data/x/required-mod.jar”不是https地址,没有安装"},
      {"a SHA-512 that does not match",
       [](Json& i) { i["files"][3]["hashes"]["sha512"] = test::sha512_hex("x"); },
       {},
       "整合包的文件没有全部下载成功或校验不符,没有安装"},
      {"a fileSize beyond the file",
       [](Json& i) { i["files"][0]["fileSize"] = 40; },
       {},
       "整合包的文件没有全部下载成功或校验不符,没有安装"},
      {"a fileSize short of the file",
       [](Json& i) { i["files"][0]["fileSize"] = 38; },
       {},
       "整合包的文件没有全部下载成功或校验不符,没有安装"},
      {"no SHA-512",
       [](Json& i) { i["files"][0]["hashes"].erase("sha512"); },
       {},
       "整合包的文件“mods/required-mod.jar”缺少下载地址、摘要或大小,没有安装"},
      {"two files at one path",
       [](Json& i) { i["files"][1]["path"] = "mods/required-mod.jar"; },
       {},
       "整合包重复列出了文件“mods/required-mod.jar”,没有安装"},
      {"an unknown dependency",
       [](Json& i) { i["dependencies"]["liteloader"] = "1.12.2"; },
       {},
       "整合包依赖未知的组件“liteloader”,没有安装"},
      {"two loaders",
       [](Json& i) { i["dependencies"]["quilt-loader"] = "0.26.0"; },
       {},
       "整合包须指明一个模组加载器(fabric-loader、quilt-loader、forge或neoforge),没有安装"},
      {"no loader",
       [](Json& i) { i["dependencies"].erase("fabric-loader"); },
       {},
       "整合包须指明一个模组加载器(fabric-loader、quilt-loader、forge或neoforge),没有安装"},
      {"no game version", [](Json& i) { i["dependencies"].erase("minecraft"); }, {}, "整合包没有指明游戏版本,没有安装"},
      {"formatVersion 2", [](Json& i) { i["formatVersion"] = 2; }, {}, "不支持此整合包的格式版本,没有安装"},
      {"another game", [](Json& i) { i["game"] = "minetest"; }, {}, "这不是Minecraft的整合包,没有安装"},
      {"no index", [](Json& i) { i = nullptr; }, {}, "无法读取整合包的清单,没有安装"},
      {"an index beyond the size of any document",
       [](Json& i) { i["summary"] = std::string(size_t(max_document_bytes), ' '); },
       {},
       "整合包中没有可读的modrinth.index.json,没有安装"},
  };
  for (const Case& c : cases) {
    index = Json::parse(test::fixture_bytes("mrpack/modrinth.index.json"));
    c.change(index);
    make_pack(c.extra_entries);
    const PackReading reading = read_pack(pack());
    const std::string told =
        reading.plan ? install_pack(*reading.plan, {}, "Hostile", addresses, prompts) : reading.refusal;
    EXPECT_EQ(told, c.refusal) << c.what;
    EXPECT_EQ(files_in_run_dir(), (std::vector<std::string>{"Test Pack.mrpack"})) << c.what;
    EXPECT_TRUE(requests.empty()) << c.what;  // the loader waits for the pack's files
  }
  // What the format does not allow was refused before anything was fetched.
  for (const auto& r : served.server.requests()) EXPECT_TRUE(r.target.starts_with("/packfiles/")) << r.target;
}

// A file whose first address fails comes from its next one.
TEST_F(PackImportTest, AFileComesFromItsNextAddressWhenTheFirstFails) {
  const std::string second = "github.com/example/required-mod/releases/download/1.0.0/required-mod.jar";
  served.add("packfiles/" + second, test::fixture_bytes("mrpack/files/required-mod.jar"));
  index["files"][0]["downloads"] = {"https://cdn.modrinth.com/data/gone/required-mod.jar", "https://" + second};
  make_pack();
  const PackReading reading = read_pack(pack());
  ASSERT_TRUE(reading.plan) << reading.refusal;
  EXPECT_EQ(install_pack(*reading.plan, {}, "Test Pack", addresses, prompts), "");
  EXPECT_TRUE(requested("gone/required-mod.jar"));
  EXPECT_EQ(test::read_bytes(version_dir("Test Pack") / "mods/required-mod.jar"),
            test::fixture_bytes("mrpack/files/required-mod.jar"));
}

// A file that is no whole archive holding an index is refused as it is read.
TEST_F(PackImportTest, AFileThatIsNoWholePackIsRefused) {
  make_pack();
  const std::string whole = test::read_bytes(pack());
  const std::pair<const char*, std::function<void()>> files[] = {
      {"not an archive", [&] { test::write_bytes(pack(), index.dump()); }},
      {"cut in half", [&] { test::write_bytes(pack(), whole.substr(0, whole.size() / 2)); }},
      {"an archive without the index", [&] { test::make_zip(pack(), overrides()); }},
      {"empty", [&] { test::write_bytes(pack(), ""); }},
  };
  for (const auto& [what, make] : files) {
    make();
    const PackReading reading = read_pack(pack());
    EXPECT_FALSE(reading.plan) << what;
    EXPECT_EQ(reading.refusal, "整合包中没有可读的modrinth.index.json,没有安装") << what;
  }
}

// The whole way: the pack over the loader the update window's loader mode
// installs (the game version in place), then started as the launch button
// does, in its own folder as its game directory, where its files lie. A
// second pack on the same loader takes the loader version as it is.
TEST_F(PackImportTest, APackOverTheRealLoaderInstallStartsInItsOwnGameDirectory) {
  std::string profile = test::fixture_bytes("loaders/fabric-profile.json");
  for (size_t at; (at = profile.find(builtin::fabric_maven)) != std::string::npos;)
    profile.replace(at, std::string(builtin::fabric_maven).size(), addresses.fabric_maven);
  served.add("fabric-meta/v2/versions/loader/1.20.1/0.15.11/profile/json", profile);
  const char* libraries[] = {"org/ow2/asm/asm/9.6/asm-9.6.jar",
                             "net/fabricmc/intermediary/1.20.1/intermediary-1.20.1.jar",
                             "net/fabricmc/fabric-loader/0.15.11/fabric-loader-0.15.11.jar"};
  served.add(std::string("fabric-maven/") + libraries[0], "asm 9.6 stand-in");
  for (const char* library : {libraries[1], libraries[2]}) served.add(std::string("fabric-maven/") + library, library);
  const Json game = {
      {"id", "1.20.1"},
      {"type", "release"},
      {"mainClass", "net.minecraft.client.main.Main"},
      {"arguments",
       {{"game",
         {"--username", "${auth_player_name}", "--version", "${version_name}", "--gameDir", "${game_directory}"}},
        {"jvm", {"-cp", "${classpath}"}}}},
      {"libraries", Json::array()}};
  test::write_bytes(version_manifest("1.20.1"), game.dump());
  test::write_bytes(version_jar("1.20.1"), test::read_bytes(TEST_GAME_JAR));
  test::prepare_launch();
  settings::write(settings::first_run, "假");
  use_the_loader_install();
  make_pack();
  const PackReading reading = read_pack(pack());
  ASSERT_TRUE(reading.plan) << reading.refusal;
  ASSERT_EQ(install_pack(*reading.plan, {}, "Test Pack", addresses, prompts), "");
  ASSERT_EQ(install_pack(*reading.plan, {}, "Second", addresses, prompts), "");
  EXPECT_EQ(list_installed_versions(),
            (std::vector<std::string>{"1.20.1", loader_version_name, "Second", "Test Pack"}));
  int profiles_asked = 0;
  for (const auto& r : served.server.requests()) profiles_asked += r.target.ends_with("/profile/json");
  EXPECT_EQ(profiles_asked, 1);

  std::vector<std::string> told;
  const std::string classpath = test::recorded_class_path({std::begin(libraries), std::end(libraries)}, "1.20.1");
  EXPECT_EQ(test::start_version("Test Pack", addresses, run_dir.path(), told, {"kind", "cwd", "classpath", "arg"}),
            (std::vector<std::string>{"kind=fabric", "cwd=" + utf8_of_path(run_dir.path()), classpath, "arg=--username",
                                      "arg=Steve", "arg=--version", "arg=Test Pack", "arg=--gameDir",
                                      "arg=.minecraft/versions/Test Pack"}));
  EXPECT_TRUE(told.empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(run_dir.path() / ".minecraft/versions/Test Pack/mods/required-mod.jar"));
}

// The pack's Forge and NeoForge go to the loader install's installers (none
// is served here): the install fails, leaves no version and says the pack
// was not installed.
TEST_F(PackImportTest, APackWhoseLoaderDoesNotInstallLeavesNoVersion) {
  use_the_loader_install();
  struct Case {
    const char *loader, *version;
    std::string installer;
  };
  const Case cases[] = {
      {"forge", "47.2.0", "/forge-maven/net/minecraftforge/forge/1.20.1-47.2.0/forge-1.20.1-47.2.0-installer.jar"},
      {"neoforge", "20.4.80", "/neoforge-maven/net/neoforged/neoforge/20.4.80/neoforge-20.4.80-installer.jar"},
  };
  for (const Case& c : cases) {
    index["dependencies"] = {{"minecraft", "1.20.1"}, {c.loader, c.version}};
    make_pack();
    const PackReading reading = read_pack(pack());
    ASSERT_TRUE(reading.plan) << reading.refusal;
    EXPECT_TRUE(install_pack(*reading.plan, {}, "Test Pack", addresses, prompts).ends_with(",整合包没有安装"))
        << c.loader;
    const auto asked = served.server.requests();
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [&](const auto& r) { return r.target == c.installer; }))
        << c.loader;
    EXPECT_FALSE(std::filesystem::exists(version_dir("Test Pack"))) << c.loader;
    EXPECT_FALSE(std::filesystem::exists(pack_staging_dir("Test Pack"))) << c.loader;
  }
}

TEST(PackAddresses, OnlyHttpsOnTheFormatsHosts) {
  for (const char* good : {"https://cdn.modrinth.com/data/a/b.jar", "https://github.com/o/r/releases/download/1/x.jar",
                           "https://raw.githubusercontent.com/o/r/main/x.zip", "https://gitlab.com/o/r/-/raw/x.zip",
                           "https://CDN.Modrinth.com/data/a/b.jar"})
    EXPECT_TRUE(is_allowed_pack_address(good)) << good;
  for (const char* bad : {"http://cdn.modrinth.com/data/a/b.jar", "ftp://cdn.modrinth.com/x", "https://modrinth.com/x",
                          "https://evil.com/cdn.modrinth.com/x", "https://cdn.modrinth.com@evil.com/x",
                          "https://user@evil.com/x", "cdn.modrinth.com/x.jar", ""})
    EXPECT_FALSE(is_allowed_pack_address(bad)) << bad;
}
