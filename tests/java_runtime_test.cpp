// Java runtimes installed from the vendor's list and manifests, served by the
// development server, fetched by the real batch and its window.
#include "launch/java_runtime.h"

#include <gtest/gtest.h>

#include "base/installed_versions.h"
#include "base/settings_store.h"
#include "downloads/batch_window.h"
#include "base/json_members.h"
#include "launch/launch.h"
#include "launch/runtime_system.h"
#include "lzma_form.h"
#include "net_test_support.h"
#include "platform/java_detection.h"
#include "platform/path_text.h"
#include "sha1_hex.h"
#include "stand_in_java.h"
#include "this_system.h"
#include "toolkit/test_driver.h"

using namespace brisklet;

namespace {

namespace fs = std::filesystem;

constexpr const char* component = "java-runtime-test";
constexpr const char* version_name = "99.0.1";

unsigned mode_of(const fs::path& file) { return unsigned(fs::status(file).permissions() & fs::perms::mask); }

// The runtime's Java as its manifest names it.
const std::string java_entry = std::string("bin/") + java_program_name;

class JavaRuntimeTest : public ::testing::Test {
 public:  // the cases' lambdas arrange the server
  void SetUp() override {
    ASSERT_NE(served.server.start(), 0);
    addresses = addresses_on(served.server.base_url());
    settings::write(settings::first_run, "假");
    tk::driver::script_message_boxes({});
  }
  void TearDown() override { tk::driver::reset(); }

  // Serves the bytes where the vendor keeps runtime files, and describes them.
  Json serve(const std::string& bytes, const std::string& name) {
    served.add("data/objects/" + name, bytes);
    return {{"url", served.url("/data/objects/" + name)}, {"sha1", test::sha1_hex(bytes)}, {"size", bytes.size()}};
  }

  // A file entry of a manifest; `lzma` also offers the compressed form.
  Json file(const std::string& name, const std::string& bytes, bool executable, bool lzma) {
    Json downloads = {{"raw", serve(bytes, name)}};
    if (lzma) downloads["lzma"] = serve(test::lzma_form(bytes), name + ".lzma");
    return {{"type", "file"}, {"executable", executable}, {"downloads", downloads}};
  }

  // One of each kind: folders, a plain file, an executable, an lzma file and a link.
  Json small_manifest() {
    return {{"files",
             {{"bin", {{"type", "directory"}}},
              {java_entry, file("java", test::quiet_java_bytes(), true, false)},
              {"release", file("release", release_text(), false, false)},
              {"lib", {{"type", "directory"}}},
              {"lib/modules", file("modules", modules_bytes(), false, true)},
              {"lib/empty", {{"type", "directory"}}},
              {"lib/release-link", {{"type", "link"}, {"target", "../release"}}}}}};
  }
  static std::string release_text() { return "JAVA_VERSION=\"99.0.1\"\n"; }
  static std::string modules_bytes() {
    std::string text;
    for (int i = 0; i < 4000; ++i) text += "module " + std::to_string(i % 97) + "\n";
    return text;
  }

  // Serves `form` as lib/modules' lzma form, listed with its own digest and size.
  void serve_lzma_form(Json& manifest, const std::string& form) {
    served.add("data/objects/modules.lzma", form);
    manifest["files"]["lib/modules"]["downloads"]["lzma"]["sha1"] = test::sha1_hex(form);
    manifest["files"]["lib/modules"]["downloads"]["lzma"]["size"] = form.size();
  }

  // The manifest and the list that names it, where the vendor publishes them.
  void publish(const Json& manifest, const std::string& listed_sha1 = "") {
    const std::string text = manifest.dump();
    served.add("meta/v1/packages/runtime/manifest.json", text);
    Json offer = {{"manifest",
                   {{"url", served.url("/meta/v1/packages/runtime/manifest.json")},
                    {"sha1", listed_sha1.empty() ? test::sha1_hex(text) : listed_sha1},
                    {"size", text.size()}}},
                  {"version", {{"name", version_name}}}};
    const std::string list =
        Json{{this_runtime_system().list_key, {{component, {offer}}, {"jre-legacy", Json::array()}}}}.dump();
    served.add(runtime_list_url(addresses_on("")).substr(1), list);
  }

  // Copies everything the vendor serves to the mirror's places.
  // (Afresh: copying onto a folder that exists fails with the Windows build's library.)
  void mirror_everything() {
    fs::create_directories(served.folder.path() / "download-mirror");
    for (const char* room : {"meta", "data"}) {
      fs::remove_all(served.folder.path() / "download-mirror" / room);
      fs::copy(served.folder.path() / room, served.folder.path() / "download-mirror" / room,
               fs::copy_options::recursive);
    }
  }

  LaunchPrompts prompts() {
    LaunchPrompts p;
    p.selected_version = [] { return std::string("v"); };
    p.warn = [this](const std::string& title, const std::string& text) { said.push_back(title + "/" + text); };
    p.ask = [this](const std::string& title, const std::string&) {
      said.push_back("ask " + title);
      return answer;
    };
    p.fetch_files = [this](const std::vector<BatchItem>& files) {
      BatchDownload(0, files, BatchKind::library, addresses);
    };
    p.open_settings = [this] { said.push_back("settings"); };
    return p;
  }

  std::string install() { return install_runtime(component, addresses, prompts()); }

  std::vector<std::string> requested(const std::string& prefix) const {
    std::vector<std::string> targets;
    for (const auto& r : served.server.requests())
      if (r.target.rfind(prefix, 0) == 0) targets.push_back(r.target);
    return targets;
  }

  Path runtime() const { return runtime_dir(component); }
  Path java() const { return runtime() / "bin" / java_program_name; }
  std::string java_text() const { return utf8_of_path(java()); }

  void expect_small_runtime_in_place() {
    EXPECT_EQ(test::read_bytes(java()), test::quiet_java_bytes());
    EXPECT_EQ(test::read_bytes(runtime() / "release"), release_text());
    if (test::keeps_mode_bits()) {
      EXPECT_EQ(mode_of(java()), 0755u);
      EXPECT_EQ(mode_of(runtime() / "release"), 0644u);
    }
    EXPECT_EQ(test::read_bytes(runtime() / "lib/modules"), modules_bytes());
    EXPECT_TRUE(fs::is_directory(runtime() / "lib/empty"));
    if (this_runtime_system().makes_links) {
      EXPECT_TRUE(fs::is_symlink(runtime() / "lib/release-link"));
      EXPECT_EQ(fs::read_symlink(runtime() / "lib/release-link"), "../release");
      EXPECT_EQ(test::read_bytes(runtime() / "lib/release-link"), release_text());
    } else {
      EXPECT_FALSE(fs::exists(fs::symlink_status(runtime() / "lib/release-link")));
    }
    EXPECT_EQ(test::read_bytes(runtime_marker(component)), version_name);
    EXPECT_FALSE(fs::exists(runtime_lzma_dir(component)));
  }

  test::ServedFolder served;
  test::TempRunDir run_dir;
  Addresses addresses;
  bool answer = true;
  std::vector<std::string> said;
};

}  // namespace

TEST_F(JavaRuntimeTest, EveryKindOfEntryLandsAndTheMarkerComesLast) {
  publish(small_manifest());

  EXPECT_EQ(install(), java_text());

  expect_small_runtime_in_place();
  // The compressed form was fetched for the lzma file, the raw one for the others.
  const std::vector<std::string> files = requested("/data/objects/");
  EXPECT_EQ(std::count(files.begin(), files.end(), "/data/objects/modules.lzma"), 1);
  EXPECT_EQ(std::count(files.begin(), files.end(), "/data/objects/modules"), 0);
  EXPECT_EQ(runtime_java(component), java_text());
  EXPECT_EQ(downloaded_javas(), std::vector<std::string>{java_text()});
  EXPECT_TRUE(tk::driver::shown_message_boxes().empty());
  // A component as a version's manifest may name it reaches no other folder.
  for (const char* other : {"../runtime/java-runtime-test", "java-runtime-test/.", ""}) {
    EXPECT_EQ(runtime_java(other), "") << other;
    EXPECT_EQ(install_runtime(other, addresses, prompts()), "") << other;
  }
}

// Wrong bytes anywhere leave the runtime unmarked and no wrong file in place.
TEST_F(JavaRuntimeTest, WrongDigestsAreRefusedAndNothingIsMarkedDone) {
  struct Case {
    std::string what;
    std::function<void(JavaRuntimeTest&, Json&)> spoil;
    std::string listed_sha1;  // the manifest's digest in the list; "" for the right one
    std::string absent;       // a file of the runtime that must not be there
  };
  const std::vector<Case> cases = {
      {"raw file", [](JavaRuntimeTest& t, Json&) { t.served.add("data/objects/release", "JAVA_VERSION=\"6\"\n"); },
       "", "release"},
      {"lzma form unpacking to other bytes",
       [](JavaRuntimeTest& t, Json& m) { t.serve_lzma_form(m, test::lzma_form("other modules")); },
       "", "lib/modules"},
      {"lzma form cut short",  // the batch takes it as listed; its unpacking fails
       [](JavaRuntimeTest& t, Json& m) {
         const std::string whole = test::lzma_form(modules_bytes());
         t.serve_lzma_form(m, whole.substr(0, whole.size() / 2));
       },
       "", "lib/modules"},
      {"lzma form unpacking past the raw size",  // the right digest, but writing stops at the size
       [](JavaRuntimeTest&, Json& m) { m["files"]["lib/modules"]["downloads"]["raw"]["size"] = modules_bytes().size() - 1; },
       "", "lib/modules"},
      {"manifest", [](JavaRuntimeTest&, Json&) {}, std::string(40, 'a'), java_entry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json manifest = small_manifest();
    c.spoil(*this, manifest);
    publish(manifest, c.listed_sha1);

    EXPECT_EQ(install(), "");

    EXPECT_FALSE(fs::exists(runtime_marker(component)));
    EXPECT_FALSE(fs::exists(runtime() / c.absent));
    EXPECT_FALSE(fs::exists(runtime_lzma_dir(component)));
    EXPECT_EQ(runtime_java(component), "");
    EXPECT_TRUE(downloaded_javas().empty());
    fs::remove_all(runtimes_dir());
  }
}

// A file whose download fails keeps an older file in its place; that file is
// not taken for the runtime's, whether a raw or an lzma form was asked for.
TEST_F(JavaRuntimeTest, AStaleFileLeftInPlaceByAFailedDownloadIsNotCounted) {
  for (const auto& [path, served_as] : std::vector<std::pair<std::string, std::string>>{
           {java_entry, "data/objects/java"}, {"lib/modules", "data/objects/modules.lzma"}}) {
    SCOPED_TRACE(path);
    publish(small_manifest());
    fs::remove(served.folder.path() / served_as);
    test::write_bytes(runtime() / path, "#!/bin/sh\necho stale\n");
    tk::driver::script_message_boxes({tk::Answer::ok});  // the failure list

    EXPECT_EQ(install(), "");

    EXPECT_FALSE(fs::exists(runtime_marker(component)));
    EXPECT_EQ(runtime_java(component), "");
    fs::remove_all(runtimes_dir());
  }
}

TEST_F(JavaRuntimeTest, ALinkLeavingTheFolderRefusesTheManifestBeforeAnyFile) {
  for (const char* target : {"../../escape", "/etc/passwd", "../lib/../../escape", "lib/../../escape"}) {
    SCOPED_TRACE(target);
    Json manifest = small_manifest();
    manifest["files"]["lib/release-link"]["target"] = target;
    publish(manifest);
    served.server.clear_requests();

    EXPECT_EQ(install(), "");

    EXPECT_TRUE(requested("/data/").empty());
    EXPECT_FALSE(fs::exists(runtime_marker(component)));
    EXPECT_FALSE(fs::is_symlink(runtime() / "lib/release-link"));
  }
}

// A download killed halfway: what is right stays, what is wrong or missing is
// fetched, links are made again, and only then is the runtime marked.
TEST_F(JavaRuntimeTest, AHalfDoneFolderIsFinished) {
  publish(small_manifest());
  test::write_bytes(java(), test::quiet_java_bytes());
  test::write_bytes(runtime() / "release", "JAVA_VERSION=\"cut");
  fs::create_directories(runtime_lzma_dir(component) / "lib");
  test::write_bytes(runtime_lzma_dir(component) / "lib/modules", "a piece of a compressed form");
  fs::create_directories(runtime() / "lib");
  if (this_runtime_system().makes_links) fs::create_symlink("/tmp", runtime() / "lib/release-link");
  EXPECT_EQ(runtime_java(component), "");  // not trusted without its marker

  EXPECT_EQ(install(), java_text());

  expect_small_runtime_in_place();
  const std::vector<std::string> files = requested("/data/objects/");
  EXPECT_EQ(std::count(files.begin(), files.end(), "/data/objects/java"), 0);
  EXPECT_EQ(std::count(files.begin(), files.end(), "/data/objects/release"), 1);
  EXPECT_EQ(std::count(files.begin(), files.end(), "/data/objects/modules.lzma"), 1);
}

// Every document and file comes from the chosen source first and from the
// other when the chosen one fails; the vendor's digests decide what lands. The
// runtime list, which no digest vouches for, never comes from a mirror the
// player did not choose.
TEST_F(JavaRuntimeTest, TheDownloadSourceIsTriedFirstAndTheOtherOnFailure) {
  struct Case {
    std::string what;
    std::string_view source;
    std::function<void(JavaRuntimeTest&)> arrange;
    bool installed;
    std::vector<std::string> vendor_files;  // requests to the vendor's file host
  };
  const std::vector<Case> cases = {
      {"mirror serves everything", settings::mirror_source, [](JavaRuntimeTest& t) { t.mirror_everything(); }, true,
       {}},
      {"mirror lacks a file", settings::mirror_source,
       [](JavaRuntimeTest& t) {
         t.mirror_everything();
         fs::remove(t.served.folder.path() / "download-mirror/data/objects/release");
       },
       true, {"/data/objects/release"}},
      {"mirror serves wrong bytes", settings::mirror_source,
       [](JavaRuntimeTest& t) {
         t.mirror_everything();
         test::write_bytes(t.served.folder.path() / "download-mirror/data/objects/java", "#!/bin/sh\necho tampered\n");
       },
       true, {"/data/objects/java"}},
      {"mirror wrong, vendor missing", settings::mirror_source,
       [](JavaRuntimeTest& t) {
         t.mirror_everything();
         test::write_bytes(t.served.folder.path() / "download-mirror/data/objects/java", "#!/bin/sh\necho tampered\n");
         fs::remove(t.served.folder.path() / "data/objects/java");
       },
       false, {"/data/objects/java"}},
      {"vendor lacks a file", settings::vendor_source,
       [](JavaRuntimeTest& t) {
         t.mirror_everything();
         fs::remove(t.served.folder.path() / "data/objects/release");
       },
       true, {"/data/objects/java", "/data/objects/modules.lzma", "/data/objects/release"}},
      {"vendor lacks the list", settings::vendor_source,
       [](JavaRuntimeTest& t) {
         t.mirror_everything();
         fs::remove(t.served.folder.path() / runtime_list_url(addresses_on("")).substr(1));
       },
       false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    publish(small_manifest());
    c.arrange(*this);
    settings::write(settings::download_source, c.source);
    served.server.clear_requests();

    EXPECT_EQ(install(), c.installed ? java_text() : "");

    if (c.installed) {
      expect_small_runtime_in_place();
    } else {
      EXPECT_FALSE(fs::exists(java()));
    }
    std::vector<std::string> vendor_files = requested("/data/");
    std::sort(vendor_files.begin(), vendor_files.end());
    vendor_files.erase(std::unique(vendor_files.begin(), vendor_files.end()), vendor_files.end());
    EXPECT_EQ(vendor_files, c.vendor_files);
    const bool mirror_first = c.source == settings::mirror_source;
    EXPECT_EQ(requested("/download-mirror/meta/").empty(), !mirror_first);
    EXPECT_EQ(requested("/meta/").empty(), mirror_first);
    fs::remove_all(runtimes_dir());
  }
}

namespace {

// A launch of a version that names the test component and a Java newer than
// any on this machine.
class RuntimeLaunchTest : public JavaRuntimeTest {
 protected:
  void SetUp() override {
    JavaRuntimeTest::SetUp();
    test::prepare_launch();
  }

  static void install_version(int major) {
    test::write_bytes(version_manifest("v"), Json{{"id", "v"},
                                                  {"mainClass", "net.minecraft.client.main.Main"},
                                                  {"minecraftArguments", "--username ${auth_player_name}"},
                                                  {"libraries", Json::array()},
                                                  {"javaVersion", {{"component", component}, {"majorVersion", major}}}}
                                                 .dump());
    fs::copy_file(TEST_GAME_JAR, version_jar("v"));
  }

  bool launch() { return launch_selected_version(addresses, prompts()); }
};

}  // namespace

TEST_F(RuntimeLaunchTest, TheDownloadIsAskedAndALaterStartUsesItWithoutAsking) {
  publish(small_manifest());
  install_version(99);

  answer = false;
  EXPECT_FALSE(launch());
  EXPECT_EQ(said, std::vector<std::string>{"ask 下载Java 99"});
  EXPECT_TRUE(served.server.requests().empty());  // nothing fetched
  EXPECT_FALSE(fs::exists(runtime()));

  said.clear();
  answer = true;
  EXPECT_TRUE(launch());  // started with the runtime's java
  EXPECT_EQ(said, std::vector<std::string>{"ask 下载Java 99"});
  expect_small_runtime_in_place();
  EXPECT_EQ(settings::read(settings::java_path), test::real_java());  // the setting stays for other versions

  said.clear();
  served.server.clear_requests();
  EXPECT_TRUE(launch());
  EXPECT_TRUE(said.empty());
  EXPECT_TRUE(served.server.requests().empty());
}

TEST_F(RuntimeLaunchTest, AFailedDownloadIsSaidAndStartsNothing) {
  publish(small_manifest());
  served.add("data/objects/release", "wrong");
  install_version(99);

  EXPECT_FALSE(launch());

  EXPECT_EQ(said, (std::vector<std::string>{"ask 下载Java 99", "警告/Java 99下载失败"}));
  EXPECT_FALSE(fs::exists(runtime_marker(component)));
}

// The tests' whole Java, published as a runtime when the tests were built,
// installed by the launcher and starting the game.
TEST_F(RuntimeLaunchTest, ARealJavaInstalledFromAManifestStartsTheGame) {
  const fs::path published = path_from_utf8(PUBLISHED_JAVA_DIR);
  fs::create_directories(served.folder.path() / "data/objects");
  fs::copy(published / "objects", served.folder.path() / "data/objects", fs::copy_options::recursive);
  std::string text = test::read_bytes(published / "manifest.json");
  const std::string placeholder = PUBLISHED_JAVA_ADDRESS, address = served.url("/data/objects");
  for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + address.size()))
    text.replace(at, placeholder.size(), address);
  const Json manifest = Json::parse(text);
  publish(manifest);
  ASSERT_EQ(install(), java_text());
  int lzma_files = 0, links = 0;
  for (const auto& [path, entry] : manifest["files"].items()) {
    lzma_files += entry.contains("downloads") && entry["downloads"].contains("lzma");
    links += entry["type"] == "link";
    if (entry["type"] == "file") {
      EXPECT_EQ(test::sha1_hex(test::read_bytes(runtime() / path_from_utf8(path))), entry["downloads"]["raw"]["sha1"])
          << path;
    }
  }
  EXPECT_GT(lzma_files, 0);
  if (this_runtime_system().makes_links) {
    EXPECT_GT(links, 0);
  }

  // An old Java set: the version takes the runtime downloaded for it.
  const Path old_java = run_dir.path() / "old-java" / "bin" / java_program_name;
  test::write_bytes(run_dir.path() / "old-java/release", "JAVA_VERSION=\"1.8.0_392\"\n");
  test::put_stand_in_java(old_java);
  settings::write(settings::java_path, utf8_of_path(old_java));
  install_version(17);

  ASSERT_TRUE(launch());

  const Path output = run_dir.path() / "game-output.txt";
  for (int i = 0; i < 3000 && !fs::exists(output); ++i) tk::driver::process_events(10);
  const std::string recorded = test::read_bytes(output);
  EXPECT_NE(recorded.find("java_home=" + utf8_of_path(runtime()) + "\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("arg=Steve\n"), std::string::npos) << recorded;
  EXPECT_TRUE(said.empty());
}
