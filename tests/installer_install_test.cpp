// Forge and NeoForge: their version lists from maven metadata, and installs
// from installer jars made here, whose processors are a small Java program of
// our own (tests/processor) that writes the files it is told to.
#include "updates/installer_install.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "base/settings_store.h"
#include "downloads/batch_engine.h"
#include "downloads/maven_path.h"
#include "downloads/transfer.h"
#include "fixture_files.h"
#include "launch/launch.h"
#include "listed_versions.h"
#include "net_test_support.h"
#include "sha1_hex.h"
#include "this_system.h"
#include "updates/loader_install.h"
#include "updates/maven_loaders.h"
#include "updates/maven_metadata.h"
#include "zip_support.h"

using namespace brisklet;
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

using test::Listed;
using test::listed;

// A refused fixture becomes an empty list here, so it shows up as a failed comparison in the test
// and not as an exception.
std::vector<std::string> metadata_versions(const std::string& fixture) {
  return parse_maven_versions(test::fixture_bytes("loaders/" + fixture)).value_or(std::vector<std::string>{});
}

}  // namespace

TEST(MavenLoaderVersions, ListsComeNewestFirstPerGameVersionWithTheStableOnesMarked) {
  const auto forge = metadata_versions("forge-maven-metadata.xml");
  const auto recommended = parse_recommended(test::fixture_bytes("loaders/forge-promotions.json"));
  // Parts compare as numbers, so 1.20 comes before 1.9, and 1.7.10 comes before its pre-release
  // 1.7.10_pre4. For Forge the marks follow the recommended builds: 1.20.1 has one, 1.20 has none.
  EXPECT_EQ(listed(maven_game_versions(LoaderKind::forge, forge, recommended)),
            (Listed{{"1.20.1", true}, {"1.20", false}, {"1.9", false}, {"1.7.10", true}, {"1.7.10_pre4", false}}));
  // The commented-out version and the one that is no plain text are not listed.
  EXPECT_EQ(listed(maven_loader_versions(LoaderKind::forge, forge, "1.20.1", recommended)),
            (Listed{{"47.2.20", false}, {"47.2.0", true}, {"47.1.10", false}, {"47.1.3", false}}));
  EXPECT_EQ(listed(maven_loader_versions(LoaderKind::forge, forge, "1.7.10", recommended)),
            (Listed{{"10.13.4.1614-1.7.10", true}}));  // the promotion names the version without its branch
  // Without recommendations the same four builds are listed: they decide the marks and leave
  // nothing out.
  EXPECT_EQ(listed(maven_loader_versions(LoaderKind::forge, forge, "1.20.1", {})).size(), 4u);

  const auto neoforge = metadata_versions("neoforge-maven-metadata.xml");
  // No recommendations are passed for NeoForge, and its versions do not start with a game version.
  // The game version is worked out from the number itself: 20.4.237 belongs to 1.20.4.
  EXPECT_EQ(listed(maven_game_versions(LoaderKind::neoforge, neoforge, {})),
            (Listed{{"1.21.1", true}, {"1.21", false}, {"1.20.4", true}, {"1.20.2", false}}));
  // A -beta version is listed but not marked. 20.4.80 ranks above 20.4.9 because 80 is the larger
  // number, though as text 9 would win.
  EXPECT_EQ(listed(maven_loader_versions(LoaderKind::neoforge, neoforge, "1.20.4", {})),
            (Listed{{"20.4.237", true}, {"20.4.80-beta", false}, {"20.4.9", true}}));

  // Forge's name needs the game version in front, while NeoForge's own number already tells it.
  EXPECT_EQ(default_version_name(LoaderKind::forge, "1.20.1", "47.2.0"), "1.20.1-forge-47.2.0");
  EXPECT_EQ(default_version_name(LoaderKind::neoforge, "1.20.4", "20.4.237"), "neoforge-20.4.237");
  const Addresses a = addresses_on("http://dev.test");
  EXPECT_EQ(installer_url(LoaderKind::forge, "1.20.1", "47.2.0", a),
            "http://dev.test/forge-maven/net/minecraftforge/forge/1.20.1-47.2.0/forge-1.20.1-47.2.0-installer.jar");
  EXPECT_EQ(installer_url(LoaderKind::neoforge, "1.20.4", "20.4.237", a),
            "http://dev.test/neoforge-maven/net/neoforged/neoforge/20.4.237/neoforge-20.4.237-installer.jar");
  // The loader version stays inside its path segment: the slash becomes %2F and the question mark
  // %3F, so neither adds a folder level nor starts a query.
  EXPECT_EQ(
      installer_url(LoaderKind::forge, "1.20.1", "../x?", a),
      "http://dev.test/forge-maven/net/minecraftforge/forge/1.20.1-..%2Fx%3F/forge-1.20.1-..%2Fx%3F-installer.jar");
  // The fourth part of a coordinate is the classifier, joined to the file name with a hyphen; the
  // text after @ takes the place of the jar extension.
  EXPECT_EQ(maven_path("de.oceanlabs.mcp:mcp_config:1.20.1-20230612.114412:mappings@txt"),
            "de/oceanlabs/mcp/mcp_config/1.20.1-20230612.114412/mcp_config-1.20.1-20230612.114412-mappings.txt");
  // An @ with nothing after it gives no path, reported as an empty string.
  EXPECT_EQ(maven_path("a:b:1@"), "");
  // Numbers by value: a sort by this order is consistent.
  EXPECT_TRUE(newer_version("1.1.5", "1.01.2"));
  EXPECT_FALSE(newer_version("1.01.2", "1.1.5"));
  // 01 and 1 have the same value, so neither may be newer: std::sort needs an order in which equal
  // items do not come before each other. In the pair above the third part decides, 5 over 2.
  EXPECT_FALSE(newer_version("1.01", "1.1"));
}

TEST(MavenLoaderVersions, MetadataThatIsNotAWholeListIsRefused) {
  const std::string list = "<metadata><versioning><versions><version>1.0</version></versions></versioning></metadata>";
  EXPECT_EQ(parse_maven_versions(list), std::vector<std::string>{"1.0"});
  // A list element without versions is refused as well, so the caller sees nullopt here and not an
  // empty vector.
  EXPECT_EQ(parse_maven_versions("<metadata><versioning><versions/></versioning></metadata>"), std::nullopt);
  // Several of these hold a readable 1.0 before they go wrong. Giving back what was read so far
  // would pass off a short list as the whole one, so a missing or mismatched end tag, or even one
  // character cut from the end, must yield nullopt. The last puts 9 << 20, or 9,437,184, spaces
  // before a good list, so its size is the only reason to refuse it.
  const std::string refused[] = {
      "",
      "<html><body>502 Bad Gateway</body></html>",
      "<metadata><versioning><versions><version>1.0</version><version>2.",  // cut off
      "<metadata><versioning><versions><version>1.0</version><version>2.0</versions></versioning></metadata>",
      "<metadata><!-- <versioning><versions><version>1.0</version></versions></versioning></metadata>",
      list.substr(0, list.size() - 1),
      std::string(9 << 20, ' ') + list,  // larger than any real list
  };
  for (const std::string& xml : refused) EXPECT_EQ(parse_maven_versions(xml), std::nullopt) << xml.substr(0, 80);
}

namespace {

// The pieces of a Forge (or NeoForge) installer of the current form.
struct Installer {
  // Both stay JSON until serve() writes them into the jar, so a test can change a single field
  // first. A version left null stands for the old form, and no version.json is written for it.
  Json profile, version;
  std::vector<test::Entry> entries;  // besides the two documents
};

// As a library path this is brisklet/test/processor/1.0/processor-1.0.jar, where SetUp serves the
// program in both repositories.
const std::string processor = "brisklet.test:processor:1.0";

// A library entry in the installer's shape: downloads.artifact.
Json artifact(const std::string& name, const std::string& path, const std::string& url, const std::string& bytes) {
  // Digest and size are taken from the bytes passed in, so they must be the very bytes that are
  // served, shipped or made. An empty url marks a library that cannot be downloaded and has to
  // come from the installer or a processor.
  return {{"name", name},
          {"downloads",
           {{"artifact", {{"path", path}, {"url", url}, {"sha1", test::sha1_hex(bytes)}, {"size", bytes.size()}}}}}};
}

// A development server with the vendor's 1.20.1, 1.20.4 and 1.7.10 (the test
// game as each one's jar) and the Forge and NeoForge repositories.
class InstallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server has to run first, since the addresses and the URLs written into the manifests are
    // built from its base URL. A failed ASSERT here leaves SetUp, and googletest then skips the
    // test body.
    ASSERT_NE(served.server.start(), 0);
    addresses = addresses_on(served.server.base_url());
    set_run_directory(run_dir.path());
    test::prepare_launch();
    settings::write(settings::first_run, "假");
    serve_game_versions({"1.20.1", "1.20.4", "1.7.10"});
    processor_jar = test::read_bytes(TEST_PROCESSOR_JAR);
    // Both repositories get the processor, so that a NeoForge profile can name its own repository
    // for it.
    for (const char* room : {"forge-maven", "neoforge-maven"}) {
      served.add(std::string(room) + "/brisklet/test/processor/1.0/processor-1.0.jar", processor_jar);
      served.add(std::string(room) + "/brisklet/test/support/1.0/support-1.0.jar", "support");
    }
    served.add("forge-maven/cpw/mods/bootstraplauncher/1.1.2/bootstraplauncher-1.1.2.jar", "bootstrap");
  }

  void serve_game_versions(const std::vector<std::string>& ids) {
    const std::string jar = test::read_bytes(TEST_GAME_JAR);
    // All ids share this one jar, so each manifest gives the same client URL, digest and size.
    served.add("data/client.jar", jar);
    Json list = {{"versions", Json::array()}};
    for (const std::string& id : ids) {
      const Json manifest = {
          {"id", id},
          {"type", "release"},
          {"mainClass", "net.minecraft.client.main.Main"},
          {"arguments",
           {{"game", {"--username", "${auth_player_name}", "--version", "${version_name}"}},
            {"jvm", {"-cp", "${classpath}"}}}},
          {"libraries", Json::array()},
          {"downloads",
           {{"client",
             {{"url", served.url("/data/client.jar")}, {"sha1", test::sha1_hex(jar)}, {"size", jar.size()}}}}}};
      // The list below gives the digest of this same dump. ordered_json keeps keys in the order
      // they were added, so both dump() calls yield equal bytes and the digest matches what is
      // served.
      served.add("meta/v1/" + id + ".json", manifest.dump());
      list["versions"].push_back({{"id", id},
                                  {"type", "release"},
                                  {"releaseTime", "2023-06-12T13:25:51+00:00"},
                                  {"url", served.url("/meta/v1/" + id + ".json")},
                                  {"sha1", test::sha1_hex(manifest.dump())}});
    }
    served.add("meta/mc/game/version_manifest_v2.json", list.dump());
  }

  // Ends in a slash, so a library path can be appended directly.
  std::string maven(const std::string& room) const { return served.url("/" + room + "/"); }

  // Forge 1.20.1-<loader> of the current form: a processor that copies the
  // game jar (as the real ones make a slim jar of it), one for the server
  // only, which would fail, and one that copies the installer's patch data
  // into the library the manifest names without an address.
  Installer forge_installer(const std::string& loader) const {
    // The loader version is part of every Forge library path built here, so installers for
    // different loaders make different client jars, while the slim jar has the same path for all
    // of them.
    const std::string v = "1.20.1-" + loader, dir = "net/minecraftforge/forge/" + v + "/";
    const std::string game_jar = test::read_bytes(TEST_GAME_JAR);
    Installer i;
    // The form of a data value decides what {NAME} becomes in a processor's arguments. A leading
    // slash names an entry of the installer, square brackets hold a Maven coordinate that becomes
    // a path among the libraries, and single quotes hold literal text. With loader 47.2.0,
    // {PATCHED} ends as the path of forge-1.20.1-47.2.0-client.jar and {PATCHED_SHA} as the digest
    // that file must have. Keys of outputs are files to check, and their values are the expected
    // digests.
    i.profile = {
        {"profile", "forge"},
        {"version", "1.20.1-forge-" + loader},
        {"minecraft", "1.20.1"},
        {"json", "/version.json"},
        {"data",
         {{"BINPATCH", {{"client", "/data/client.lzma"}, {"server", "/data/server.lzma"}}},
          {"PATCHED", {{"client", "[net.minecraftforge:forge:" + v + ":client]"}, {"server", "[x:y:1:server]"}}},
          {"PATCHED_SHA", {{"client", "'" + test::sha1_hex(patch) + "'"}, {"server", "'0'"}}},
          {"MC_SLIM", {{"client", "[net.minecraft:client:1.20.1-20230612.114412:slim]"}}},
          {"MC_SLIM_SHA", {{"client", "'" + test::sha1_hex(game_jar) + "'"}}}}},
        {"processors",
         {{{"jar", processor},
           {"classpath", Json::array()},
           {"args", {"--copy", "{MINECRAFT_JAR}", "{MC_SLIM}"}},
           {"outputs", {{"{MC_SLIM}", "{MC_SLIM_SHA}"}}}},
          {{"sides", {"server"}}, {"jar", processor}, {"args", {"--exit", "3"}}},
          {{"sides", {"client"}},
           {"jar", processor},
           {"classpath", {"brisklet.test:support:1.0"}},
           {"args",
            {"--copy", "{BINPATCH}", "{PATCHED}", "--text", "{SIDE} {MINECRAFT_VERSION} {ROOT}",
             "{LIBRARY_DIR}/brisklet/made.txt"}},
           {"outputs", {{"{PATCHED}", "{PATCHED_SHA}"}}}}}},
        {"libraries",
         {artifact(processor, "brisklet/test/processor/1.0/processor-1.0.jar",
                   maven("forge-maven") + "brisklet/test/processor/1.0/processor-1.0.jar", processor_jar),
          artifact("brisklet.test:support:1.0", "brisklet/test/support/1.0/support-1.0.jar",
                   maven("forge-maven") + "brisklet/test/support/1.0/support-1.0.jar", "support")}}};
    // Of the three libraries only bootstraplauncher has an address. The universal jar is shipped
    // in the installer and the client jar is made by the last processor, so a wrong order of steps
    // would leave the version without them. The client jar carries the digest of patch because the
    // processor copies that entry unchanged.
    i.version = {
        {"id", "1.20.1-forge-" + loader},
        {"inheritsFrom", "1.20.1"},
        {"type", "release"},
        {"mainClass", "cpw.mods.bootstraplauncher.BootstrapLauncher"},
        {"arguments", {{"game", {"--launchTarget", "forgeclient", "--fml.forgeVersion", loader}}}},
        {"libraries",
         {artifact("cpw.mods:bootstraplauncher:1.1.2", "cpw/mods/bootstraplauncher/1.1.2/bootstraplauncher-1.1.2.jar",
                   maven("forge-maven") + "cpw/mods/bootstraplauncher/1.1.2/bootstraplauncher-1.1.2.jar", "bootstrap"),
          artifact("net.minecraftforge:forge:" + v + ":universal", dir + "forge-" + v + "-universal.jar", "",
                   "universal"),
          artifact("net.minecraftforge:forge:" + v + ":client", dir + "forge-" + v + "-client.jar", "", patch)}}};
    // Below maven/ the entry repeats the library's path, which is how the universal jar finds its
    // place. The data entries are the files BINPATCH points to.
    i.entries = {{"data/client.lzma", patch},
                 {"data/server.lzma", "server patches"},
                 {"maven/" + dir + "forge-" + v + "-universal.jar", "universal"}};
    return i;
  }

  // The installer jar at its place in the repository, its .sha1 beside it.
  void serve(const std::string& path, const Installer& i) {
    // Works on a copy of the entries, so the same Installer can be changed and served again at the
    // same path, replacing both jar and digest. The digest is read back from the finished zip and
    // therefore has to be computed after make_zip. A test that wants a mismatch overwrites one of
    // the two files afterwards.
    std::vector<test::Entry> entries = i.entries;
    entries.emplace_back("install_profile.json", i.profile.dump());
    if (!i.version.is_null()) entries.emplace_back("version.json", i.version.dump());
    const fs::path file = served.folder.path() / path;
    test::make_zip(file, entries);
    served.add(path + ".sha1", test::sha1_hex(test::read_bytes(file)));
  }

  // The path is relative to the served folder, so it works for the repository itself and, with a
  // prefix, for the mirror.
  std::string forge_path(const std::string& loader) const {
    const std::string v = "1.20.1-" + loader;
    return "forge-maven/net/minecraftforge/forge/" + v + "/forge-" + v + "-installer.jar";
  }

  // Runs the real install with real downloads and returns its message, empty on success. Each
  // request for Java is noted in javas_asked, which lets a test tell whether the install needed to
  // run a processor. The member java is read at the time of the request, so a test may change it
  // before calling this.
  std::string install(LoaderKind kind, const std::string& game, const std::string& loader, const std::string& name) {
    LoaderInstallPrompts prompts;
    prompts.fetch_file = [](const DownloadRequest& request) { TransferToFile(request.url, request.target); };
    prompts.fetch_files = [](const std::vector<BatchItem>& files) { run_batch(files); };
    prompts.java = [this](const std::string& game_version) {
      javas_asked.push_back(game_version);
      return java;
    };
    return install_loader(kind, game, loader, name, addresses, prompts);
  }

  // Starts `name` as the launch button does; what the game recorded.
  std::vector<std::string> start(const std::string& name) {
    LaunchPrompts prompts;
    prompts.selected_version = [name] { return name; };
    // A warning fails the test at once, with its title and text as the message, and questions are
    // answered with no.
    prompts.warn = [](const std::string& title, const std::string& text) { ADD_FAILURE() << title << text; };
    prompts.ask = [](const std::string&, const std::string&) { return false; };
    prompts.fetch_files = [](const std::vector<BatchItem>& files) { run_batch(files); };
    prompts.open_settings = [] {};
    const fs::path output = run_dir.path() / "game-output.txt";
    if (!launch_selected_version(addresses, prompts)) return {};
    // The game runs on its own, so its output file is waited for: 3000 rounds of 10 ms, about 30
    // seconds at most.
    for (int i = 0; i < 3000 && !fs::exists(output); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> lines;
    std::istringstream recorded(test::read_bytes(output));
    // Keeps just the kind, the classpath and the arguments, in the order recorded, so other lines
    // of the output do not disturb the comparisons.
    for (std::string line; std::getline(recorded, line);)
      if (line.starts_with("kind=") || line.starts_with("classpath=") || line.starts_with("arg="))
        lines.push_back(line);
    // Removed so that a later start waits for its own output and does not read this one.
    fs::remove(output);
    return lines;
  }

  // Nothing of a failed install: no version, no temporary folder.
  void expect_nothing_left(const std::string& name) {
    // Covers the version and its staging folder alone; what an install did to the shared libraries
    // is for each test to check.
    EXPECT_FALSE(fs::exists(version_dir(name))) << name;
    EXPECT_FALSE(fs::exists(loader_staging_dir(name))) << name;
  }

  test::TempRunDir run_dir;
  test::ServedFolder served;
  Addresses addresses;
  std::string processor_jar;
  // Serves both as the BINPATCH entry and as the expected content of the client jar. The two agree
  // because the processor only copies.
  const std::string patch = "binary patches for the client";
  // A test sets this to an empty string to play a system without Java.
  std::string java = test::real_java();
  std::vector<std::string> javas_asked;
};

std::string library(const std::string& path) { return (libraries_dir() / path).string(); }

}  // namespace

// The lists come from the repository's metadata and Forge's promotions, from
// the servers the addresses name.
TEST_F(InstallerTest, ListsAreReadFromTheRepositories) {
  served.add("forge-maven/net/minecraftforge/forge/maven-metadata.xml",
             test::fixture_bytes("loaders/forge-maven-metadata.xml"));
  served.add("forge-files/net/minecraftforge/forge/promotions_slim.json",
             test::fixture_bytes("loaders/forge-promotions.json"));
  served.add("neoforge-maven/net/neoforged/neoforge/maven-metadata.xml",
             test::fixture_bytes("loaders/neoforge-maven-metadata.xml"));
  EXPECT_EQ(listed(load_game_versions(LoaderKind::forge, addresses)).front(),
            (std::pair<std::string, bool>{"1.20.1", true}));
  // Index 1 is the second newest build: 47.2.20 comes first but is not the recommended one.
  EXPECT_EQ(listed(load_loader_versions(LoaderKind::forge, "1.20.1", addresses))[1],
            (std::pair<std::string, bool>{"47.2.0", true}));
  EXPECT_EQ(listed(load_loader_versions(LoaderKind::neoforge, "1.21.1", addresses)), (Listed{{"21.1.77", true}}));
  // Replaces the metadata that was read successfully just above. The nullopt that follows shows
  // that an error page is not taken for a list and that the earlier answer is not reused.
  served.add("neoforge-maven/net/neoforged/neoforge/maven-metadata.xml", "<html>not found</html>");
  EXPECT_EQ(load_game_versions(LoaderKind::neoforge, addresses), std::nullopt);
}

// The client's processors run in order with the version's Java and their
// outputs checked; the server's does not run; the manifest of version.json
// then starts with the libraries fetched, shipped and made.
TEST_F(InstallerTest, ForgeRunsItsClientProcessorsAndTheVersionStarts) {
  SKIP_WITHOUT_A_JAVA_THAT_RUNS_PROGRAMS();
  serve(forge_path("47.2.0"), forge_installer("47.2.0"));
  ASSERT_EQ(install(LoaderKind::forge, "1.20.1", "47.2.0", "1.20.1-forge-47.2.0"), "");
  // Java is asked for once, although two processors run. Had the server's processor run too, its
  // exit code 3 would have failed the install.
  EXPECT_EQ(javas_asked, std::vector<std::string>{"1.20.1"});
  const std::string v = "net/minecraftforge/forge/1.20.1-47.2.0/";
  EXPECT_EQ(test::read_bytes(library(v + "forge-1.20.1-47.2.0-client.jar")), patch);
  EXPECT_EQ(test::read_bytes(library(v + "forge-1.20.1-47.2.0-universal.jar")), "universal");
  EXPECT_EQ(
      test::read_bytes(library("net/minecraft/client/1.20.1-20230612.114412/client-1.20.1-20230612.114412-slim.jar")),
      test::read_bytes(TEST_GAME_JAR));
  // This file shows the built-in names filled in: {SIDE} is client, {MINECRAFT_VERSION} is 1.20.1,
  // {ROOT} is the game folder, and {LIBRARY_DIR} in the target is the libraries folder.
  EXPECT_EQ(test::read_bytes(library("brisklet/made.txt")), "client 1.20.1 " + game_dir().string());
  EXPECT_FALSE(fs::exists(loader_install_log("1.20.1-forge-47.2.0")));
  EXPECT_FALSE(fs::exists(loader_staging_dir("1.20.1-forge-47.2.0")));

  const Json manifest = Json::parse(test::read_bytes(version_manifest("1.20.1-forge-47.2.0")));
  EXPECT_EQ(manifest["id"], "1.20.1-forge-47.2.0");
  EXPECT_EQ(manifest["mainClass"], "cpw.mods.bootstraplauncher.BootstrapLauncher");
  // The loader's libraries come first, in manifest order, and the jar of the inherited 1.20.1
  // last. The libraries of the install profile serve the processors and must not appear here.
  const std::string classpath = "classpath=" + library("cpw/mods/bootstraplauncher/1.1.2/bootstraplauncher-1.1.2.jar") +
                                ":" + library(v + "forge-1.20.1-47.2.0-universal.jar") + ":" +
                                library(v + "forge-1.20.1-47.2.0-client.jar") + ":" + version_jar("1.20.1").string();
  // The inherited game arguments precede Forge's own, and --version carries the installed name,
  // not 1.20.1.
  EXPECT_EQ(start("1.20.1-forge-47.2.0"),
            (std::vector<std::string>{"kind=forge", classpath, "arg=--username", "arg=Steve", "arg=--version",
                                      "arg=1.20.1-forge-47.2.0", "arg=--launchTarget", "arg=forgeclient",
                                      "arg=--fml.forgeVersion", "arg=47.2.0"}));

  // A second version of the same Forge finds every output in place: no processor runs.
  const auto made = fs::last_write_time(library(v + "forge-1.20.1-47.2.0-client.jar"));
  // Forgets the request of the first install, so the check below sees the second one alone.
  javas_asked.clear();
  // Libraries are shared between versions, so both client outputs already exist with the right
  // digests. The text file made.txt is not among the declared outputs and plays no part in that
  // decision.
  ASSERT_EQ(install(LoaderKind::forge, "1.20.1", "47.2.0", "Forge again"), "");
  EXPECT_TRUE(javas_asked.empty());
  // An unchanged write time proves that the jar was left alone, where equal content could also
  // come from making it again.
  EXPECT_EQ(fs::last_write_time(library(v + "forge-1.20.1-47.2.0-client.jar")), made);
}

// Each failure names its step and leaves no version and no temporary folder;
// a processor's failure names the log that holds its output.
TEST_F(InstallerTest, AFailedStepIsNamedAndLeavesNoVersion) {
  SKIP_WITHOUT_A_JAVA_THAT_RUNS_PROGRAMS();
  // All cases install under the name f, so they share this log path.
  const std::string log = loader_install_log("f").string();
  struct Case {
    std::string loader;
    std::function<void(Installer&)> change;  // of the good installer
    std::string told;
    std::string logged;  // what the log holds, "" for no log
  };
  // Steps are counted among the processors that run for the client, from 1: the server's is left
  // out, so processors[2] is reported as step 2. The first case lets the processor succeed and
  // fails on the digest of its output, the second fails on the exit code. Others use names or
  // paths that climb out of their folder, a library whose digest does not match, a different game
  // version, and a program that no library entry supplies.
  const std::vector<Case> cases = {
      {"47.2.1",
       [this](Installer& i) { i.profile["data"]["PATCHED_SHA"]["client"] = "'" + test::sha1_hex("other") + "'"; },
       "Forge的安装步骤2(brisklet.processor.WriteFiles)的输出forge-1.20.1-47.2.1-client.jar校验失败,详见" + log,
       "copying "},
      {"47.2.2",
       [](Installer& i) {
         // The declared output stays in the profile and is not made either, yet the message gives
         // the exit code: that is judged before the outputs.
         i.profile["processors"][2]["args"] = {"--exit", "5"};
       },
       "Forge的安装步骤2(brisklet.processor.WriteFiles)失败,退出码5,详见" + log, "failing with 5"},
      {"47.2.3", [](Installer& i) { i.profile["data"]["BINPATCH"]["client"] = "/../../escape"; },
       "Forge 47.2.3的安装程序中的/../../escape不能使用", ""},
      {"47.2.4", [](Installer& i) { i.profile["data"]["PATCHED"]["client"] = "[a:..:1]"; },
       "Forge 47.2.4的安装程序中的[a:..:1]不能使用", ""},
      {"47.2.5",
       [](Installer& i) {
         // The output lies above {ROOT}, so the step is refused as unreadable. It is the first
         // processor, hence step 1.
         i.profile["processors"][0]["outputs"] = {{"{ROOT}/../x.jar", "{MC_SLIM_SHA}"}};
       },
       "Forge的安装步骤1无法读取", ""},
      {"47.2.6", [](Installer& i) { i.version["libraries"][0]["downloads"]["artifact"]["path"] = "../../x.jar"; },
       "下载Forge的库文件失败", ""},
      {"47.2.7", [](Installer& i) { i.profile["libraries"][0]["downloads"]["artifact"]["sha1"] = test::sha1_hex("x"); },
       "下载Forge的库文件失败", ""},
      {"47.2.8", [](Installer& i) { i.version["inheritsFrom"] = "1.20.4"; }, "Forge 47.2.8的安装程序不适用于原版1.20.1",
       ""},
      {"47.2.9", [](Installer& i) { i.profile["processors"][2]["jar"] = "brisklet.test:missing:1.0"; },
       "Forge的安装步骤2的程序missing-1.0.jar无法读取", ""},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so one change does not carry over. The loader number gives each
    // case its own client jar path; with a shared path, a jar left by an earlier case could pass
    // the check and the processor would not run.
    Installer installer = forge_installer(c.loader);
    c.change(installer);
    serve(forge_path(c.loader), installer);
    EXPECT_EQ(install(LoaderKind::forge, "1.20.1", c.loader, "f"), c.told) << c.loader;
    expect_nothing_left("f");
    if (c.logged.empty()) continue;
    EXPECT_NE(test::read_bytes(log).find(c.logged), std::string::npos) << c.loader;
  }
  // The output that failed its check is not left as if it were right.
  EXPECT_FALSE(fs::exists(library("net/minecraftforge/forge/1.20.1-47.2.1/forge-1.20.1-47.2.1-client.jar")));

  // The installer itself: missing, not matching its .sha1, not a zip.
  serve(forge_path("47.3.0"), forge_installer("47.3.0"));
  // Has to follow serve(), which wrote the matching digest.
  served.add(forge_path("47.3.0") + ".sha1", test::sha1_hex("another installer"));
  // No .sha1 is served for this one. The install goes on without it and fails only when it opens
  // the file, hence the different message below.
  served.add(forge_path("47.3.1"), "not a zip");
  // 47.9.9 is served nowhere, and a jar that does not match its digest gives the same message as a
  // missing one.
  for (const char* loader : {"47.9.9", "47.3.0"}) {
    EXPECT_EQ(install(LoaderKind::forge, "1.20.1", loader, "f"), "下载Forge " + std::string(loader) + "的安装程序失败");
    expect_nothing_left("f");
  }
  EXPECT_EQ(install(LoaderKind::forge, "1.20.1", "47.3.1", "f"), "Forge 47.3.1的安装程序无法读取");
  expect_nothing_left("f");

  // The installer served next is a good one, so the lack of Java is the sole cause of the failure.
  java = "";
  serve(forge_path("47.3.2"), forge_installer("47.3.2"));
  EXPECT_EQ(install(LoaderKind::forge, "1.20.1", "47.3.2", "f"), "没有可用的Java,无法运行Forge的安装程序");
  expect_nothing_left("f");
}

// NeoForge installs the same way from its own repository.
TEST_F(InstallerTest, NeoForgeInstallsFromItsRepositoryAndStarts) {
  SKIP_WITHOUT_A_JAVA_THAT_RUNS_PROGRAMS();
  // Takes over the Forge profile for its shape, then replaces what belongs to Forge.
  Installer i = forge_installer("47.2.0");
  const std::string lib = "net/neoforged/neoforge/20.4.237/neoforge-20.4.237-client.jar";
  i.profile["minecraft"] = "1.20.4";
  // Assigning the whole object also drops BINPATCH and MC_SLIM, so the processors that refer to
  // them have to be replaced too.
  i.profile["data"] = {{"PATCHED", {{"client", "[net.neoforged:neoforge:20.4.237:client]"}}},
                       {"PATCHED_SHA", {{"client", "'" + test::sha1_hex(patch) + "'"}}}};
  // Writes the patch text straight into the output, which gives the same digest as copying a file
  // with that content.
  i.profile["processors"] = {
      {{"jar", processor}, {"args", {"--text", patch, "{PATCHED}"}}, {"outputs", {{"{PATCHED}", "{PATCHED_SHA}"}}}}};
  i.profile["libraries"][0]["downloads"]["artifact"]["url"] =
      maven("neoforge-maven") + "brisklet/test/processor/1.0/processor-1.0.jar";
  // Drops the support library, which no remaining processor has on its classpath.
  i.profile["libraries"].erase(1);
  i.version = {{"id", "neoforge-20.4.237"},
               {"inheritsFrom", "1.20.4"},
               {"mainClass", "cpw.mods.bootstraplauncher.BootstrapLauncher"},
               {"arguments", {{"game", {"--launchTarget", "neoforgeclient"}}}},
               {"libraries", {artifact("net.neoforged:neoforge:20.4.237:client", lib, "", patch)}}};
  // With nothing shipped and no address in the manifest, the client jar can come only from the
  // processor.
  i.entries.clear();
  serve("neoforge-maven/net/neoforged/neoforge/20.4.237/neoforge-20.4.237-installer.jar", i);
  ASSERT_EQ(install(LoaderKind::neoforge, "1.20.4", "20.4.237", "neoforge-20.4.237"), "");
  EXPECT_EQ(javas_asked, std::vector<std::string>{"1.20.4"});
  // The recorded kind is forge here as well; both manifests name the same main class.
  EXPECT_EQ(start("neoforge-20.4.237"),
            (std::vector<std::string>{"kind=forge", "classpath=" + library(lib) + ":" + version_jar("1.20.4").string(),
                                      "arg=--username", "arg=Steve", "arg=--version", "arg=neoforge-20.4.237",
                                      "arg=--launchTarget", "arg=neoforgeclient"}));
}

// The old form: the universal jar from inside the installer to its library
// path, and versionInfo (Forge's own manifest for 1.7.10) as the manifest.
TEST_F(InstallerTest, AnOldFormInstallerPlacesItsUniversalJarAndManifest) {
  // This loader version ends in a branch, and the repository puts the game version in front of it,
  // so 1.7.10 appears twice: 1.7.10-10.13.4.1614-1.7.10.
  const std::string loader = "10.13.4.1614-1.7.10", v = "1.7.10-" + loader;
  const Json info = Json::parse(test::vendor_fixture("1.7.10-Forge10.13.4.1614-1.7.10.json"));
  Installer i;
  i.profile = {{"install",
                {{"profileName", "Forge"},
                 {"target", "1.7.10-Forge10.13.4.1614-1.7.10"},
                 {"path", "net.minecraftforge:forge:" + v},
                 {"version", "forge " + v},
                 {"filePath", "forge-" + v + "-universal.jar"},
                 {"minecraft", "1.7.10"}}},
               {"versionInfo", info}};
  // In the old form the jar lies at the top of the zip under the name in filePath, while the
  // coordinate in path decides where it goes. That has no classifier, so the installed file loses
  // the -universal ending.
  i.entries = {{"forge-" + v + "-universal.jar", "the universal jar"}};
  const std::string path = "forge-maven/net/minecraftforge/forge/" + v + "/forge-" + v + "-installer.jar";
  serve(path, i);
  ASSERT_EQ(install(LoaderKind::forge, "1.7.10", loader, "1.7.10-forge-" + loader), "");
  EXPECT_EQ(test::read_bytes(library("net/minecraftforge/forge/" + v + "/forge-" + v + ".jar")), "the universal jar");
  Json expected = info;
  // Only the id may differ from versionInfo. ordered_json compares objects in key order, so the
  // order of the fields has to survive as well.
  expected["id"] = "1.7.10-forge-" + loader;
  EXPECT_EQ(Json::parse(test::read_bytes(version_manifest("1.7.10-forge-" + loader))), expected);
  // The plain game version is installed along with the loader.
  EXPECT_TRUE(fs::is_regular_file(version_manifest("1.7.10")));
  // The old form has no processors, so Java is not asked for.
  EXPECT_TRUE(javas_asked.empty());

  // An entry name that leaves its folder, or a universal jar the installer lacks, installs nothing.
  for (const std::string& entry : {std::string("../forge.jar"), std::string("missing.jar")}) {
    // The zip keeps its one genuine jar, so neither name matches an entry.
    i.profile["install"]["filePath"] = entry;
    serve(path, i);
    EXPECT_NE(install(LoaderKind::forge, "1.7.10", loader, "old"), "") << entry;
    expect_nothing_left("old");
  }
}

// With the vendor chosen, the installer comes from the mirror only when the
// vendor's copy does not match the .sha1 the vendor publishes; the .sha1
// itself, vouched for by nothing, is never asked of the mirror.
TEST_F(InstallerTest, TheMirrorServesTheInstallerOnlyWhereItsDigestVouches) {
  SKIP_WITHOUT_A_JAVA_THAT_RUNS_PROGRAMS();
  serve(forge_path("47.2.0"), forge_installer("47.2.0"));
  const fs::path vendor = served.folder.path() / forge_path("47.2.0");
  const fs::path mirrored = served.folder.path() / "download-mirror" / forge_path("47.2.0");
  fs::create_directories(mirrored.parent_path());
  // The good installer must be copied before the vendor's file is overwritten below. copy_file
  // does not create folders, hence the line above.
  fs::copy_file(vendor, mirrored);
  // A digest that matches neither copy: if the install relied on it, even the good installer would
  // be refused.
  served.add("download-mirror/" + forge_path("47.2.0") + ".sha1", test::sha1_hex("the mirror's own"));
  // Only the jar changes. The .sha1 written by serve() stays, so the vendor's copy fails the check
  // and the mirror's copy passes it.
  served.add(forge_path("47.2.0"), "changed since its digest was published");
  ASSERT_EQ(install(LoaderKind::forge, "1.20.1", "47.2.0", "f"), "");
  size_t mirror_installer = 0, mirror_digest = 0;
  for (const auto& r : served.server.requests()) {
    // Each comparison adds 1 or 0. Whole targets are compared, so a request for the .sha1 is not
    // counted as one for the installer.
    mirror_installer += r.target == "/download-mirror/" + forge_path("47.2.0");
    mirror_digest += r.target == "/download-mirror/" + forge_path("47.2.0") + ".sha1";
  }
  EXPECT_EQ(mirror_installer, 1u);
  EXPECT_EQ(mirror_digest, 0u);
}
