#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "base/settings_store.h"
#include "downloads/batch_engine.h"
#include "downloads/batch_window.h"
#include "environment.h"
#include "launch/launch_window.h"
#include "launch/manifest_launch.h"
#include "net_test_support.h"
#include "player_support.h"
#include "sha1_hex.h"
#include "shell/startup_window.h"
#include "this_system.h"
#include "toolkit/test_driver.h"

using namespace brisklet;

namespace {

using test::sha1_hex;

class BatchDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a/one.jar", "a/two.jar", "b/three.jar", "b/four.jar", "c/five.jar"})
      served.add(std::string("repo/") + name, content(name));
    // Held back until the test lets it go, then a moment more: a second
    // batch that did not wait for the first would end before it.
    served.server.get("/held/five.jar", [this](const httplib::Request&, httplib::Response& r) {
      held.wait();
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      r.set_content(content("c/five.jar"), "application/octet-stream");
    });
    ASSERT_NE(served.server.start(), 0);
    addresses = addresses_on(served.server.base_url());
  }
  void TearDown() override {
    held.open();
    if (!old_path.empty()) test::set_environment("PATH", old_path);
    tk::driver::reset();
  }
  // Where the desktop's opener is a program found on PATH, a stand-in there
  // records what it was asked to open; the record appears whole, so that
  // one found is never read half written.
  void record_openings() {
    if (!test::opens_through_a_program_on_path()) return;
    const std::string record = opened().string();
    test::write_bytes(run_dir.path() / "bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + record +
                                                           ".part\"\nmv \"" + record + ".part\" \"" + record + "\"\n");
    std::filesystem::permissions(run_dir.path() / "bin/xdg-open", std::filesystem::perms::owner_all);
    old_path = std::getenv("PATH");
    test::set_environment("PATH", (run_dir.path() / "bin").string() + ":" + old_path);
  }
  static std::string content(const std::string& name) {
    return test::random_bytes(40000, unsigned(name.size() * 7)) + name;
  }
  Path opened() const { return run_dir.path() / "opened.txt"; }
  Path root() const { return run_dir.path() / "libs"; }
  // Where a served file lands: its name without the query that shapes the
  // answer, since Windows allows no '?' in a file's name.
  Path place(const std::string& name) const { return root() / name.substr(0, name.find('?')); }
  // Files of the served repository, each landing under its name below root().
  std::vector<BatchItem> repo_items(const std::vector<std::string>& names) const {
    std::vector<BatchItem> items;
    for (const std::string& name : names) items.push_back({name, served.url("/repo/" + name), place(name), {}});
    return items;
  }

  test::ServedFolder served;
  test::TempRunDir run_dir;
  Addresses addresses;
  test::Gate held;
  std::string old_path;
};

}  // namespace

TEST_F(BatchDownloadTest, GoodFilesLandAndBadOnesAreListed) {
  std::vector<BatchItem> items =
      repo_items({"a/one.jar", "a/two.jar?status=500", "b/three.jar?nolength=1", "b/four.jar?cut=1000", "c/five.jar"});
  items[0].sha1s = {sha1_hex(content("a/one.jar"))};
  items[4].sha1s = {"0000000000000000000000000000000000000000"};
  test::write_bytes(root() / "c/five.jar", "an old copy");
  tk::driver::script_message_boxes({tk::Answer::ok});

  BatchDownload(0, items, BatchKind::library, addresses);

  EXPECT_EQ(test::read_bytes(root() / "a/one.jar"), content("a/one.jar"));
  EXPECT_EQ(test::read_bytes(root() / "b/three.jar"), content("b/three.jar"));
  for (const char* gone : {"a/two.jar", "b/four.jar", "c/five.jar"})
    EXPECT_FALSE(std::filesystem::exists(root() / gone)) << gone;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root()))
    EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << e.path();  // no temporary file left
  auto boxes = tk::driver::shown_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "更新失败文件列表");
  EXPECT_EQ(boxes[0].buttons, (std::vector<std::string>{"确定", "网盘下载"}));
  const std::string intro = failure_list_intro;
  ASSERT_EQ(boxes[0].text.rfind(intro, 0), 0u);
  std::string names = boxes[0].text.substr(intro.size());
  for (const char* failed : {"a/two.jar?status=500\r\n", "b/four.jar?cut=1000\r\n", "c/five.jar\r\n"})
    EXPECT_NE(names.find(failed), std::string::npos) << failed;
  EXPECT_EQ(names.size(), std::string("a/two.jar?status=500\r\nb/four.jar?cut=1000\r\nc/five.jar\r\n").size());
  // Broken answers were tried three times, the wrong digest once.
  int tries_of_two = 0;
  for (const auto& r : served.server.requests()) tries_of_two += r.target == "/repo/a/two.jar?status=500";
  EXPECT_EQ(tries_of_two, 3);
}

TEST_F(BatchDownloadTest, TheSecondButtonOfTheListOpensTheManualDownloadPage) {
  SKIP_WITHOUT_AN_OPENER_ON_PATH();
  record_openings();
  tk::driver::script_message_boxes({tk::Answer::cancel});  // "网盘下载"

  BatchDownload(0, repo_items({"missing.jar"}), BatchKind::library, addresses);

  EXPECT_TRUE(test::eventually([&] { return std::filesystem::exists(opened()); }));
  EXPECT_EQ(test::read_bytes(opened()), addresses.manual_download_page);
}

// A file lands only with every digest and the size its item names; one
// that misses any of them leaves nothing at its place.
TEST_F(BatchDownloadTest, AFileLandsOnlyWithItsDigestsAndSize) {
  const std::string one = content("a/one.jar");
  const std::string wrong_sha512 = test::sha512_hex("other bytes");
  struct Case {
    const char* what;
    std::vector<std::string> sha1s;
    std::string sha512;
    int64_t size;
    bool lands;
  } cases[] = {
      {"SHA-512 and SHA-1 right", {sha1_hex(one)}, test::sha512_hex(one), int64_t(one.size()), true},
      {"SHA-512 right, no size", {}, test::sha512_hex(one), -1, true},
      {"SHA-512 wrong", {}, wrong_sha512, -1, false},
      {"SHA-1 right, SHA-512 wrong", {sha1_hex(one)}, wrong_sha512, -1, false},
      {"SHA-512 right, SHA-1 wrong", {std::string(40, '0')}, test::sha512_hex(one), -1, false},
      {"size beyond the body", {}, test::sha512_hex(one), int64_t(one.size() + 1), false},
      {"size short of the body", {}, test::sha512_hex(one), int64_t(one.size() - 1), false},
  };
  for (const Case& c : cases) {
    BatchItem item = repo_items({"a/one.jar"})[0];
    item.sha1s = c.sha1s;
    item.sha512 = c.sha512;
    item.size = c.size;
    EXPECT_EQ(run_batch({item}).empty(), c.lands) << c.what;
    EXPECT_EQ(std::filesystem::exists(root() / "a/one.jar"), c.lands) << c.what;
    std::filesystem::remove_all(root());
  }
}

// What comes next for a file may start as soon as it lands: the hook finds it
// whole in its place with its copies, and is never called for a file that failed.
TEST_F(BatchDownloadTest, AFileIsHandedOnOnlyOnceInPlaceWhole) {
  std::vector<BatchItem> items = repo_items({"a/one.jar", "a/two.jar?status=500", "b/three.jar", "c/five.jar"});
  items[2].copies = {{"b/copy.jar", root() / "b/copy.jar"}};
  items[3].sha1s = {std::string(40, '0')};
  std::vector<std::string> handed;  // written on the engine's thread, read once the batch is over
  for (BatchItem& item : items)
    item.placed = [&handed, name = item.name, target = item.target, copies = item.copies] {
      bool whole = test::read_bytes(target) == content(name);
      for (const auto& copy : copies) whole = whole && test::read_bytes(copy.second) == content(name);
      handed.push_back(name + (whole ? " whole" : " not whole"));
    };

  EXPECT_EQ(run_batch(items).size(), 2u);

  std::sort(handed.begin(), handed.end());
  EXPECT_EQ(handed, (std::vector<std::string>{"a/one.jar whole", "b/three.jar whole"}));
}

// In mirror mode a library comes from the mirror's room for the library host,
// and from the vendor only when the mirror lacks it.
TEST_F(BatchDownloadTest, MirrorModeAsksTheMirrorFirstAndTheVendorForWhatItLacks) {
  served.add("download-mirror/libraries/a/one.jar", content("a/one.jar"));
  served.add("libraries/a/two.jar", content("a/two.jar"));
  settings::write(settings::download_source, settings::mirror_source);
  std::vector<BatchItem> items;
  for (const char* name : {"a/one.jar", "a/two.jar"})
    items.push_back({name, addresses.libraries + "/" + name, root() / name, {sha1_hex(content(name))}});

  BatchDownload(0, items, BatchKind::library, addresses);

  for (const char* name : {"a/one.jar", "a/two.jar"}) EXPECT_EQ(test::read_bytes(root() / name), content(name));
  std::vector<std::string> asked;
  for (const auto& r : served.server.requests()) asked.push_back(r.target);
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::string>{"/download-mirror/libraries/a/one.jar",
                                             "/download-mirror/libraries/a/two.jar", "/libraries/a/two.jar"}));
  EXPECT_TRUE(tk::driver::shown_message_boxes().empty());
}

// A file no digest vouches for (an old manifest's library) is taken from the
// chosen source, or from the vendor behind a chosen mirror; never from a mirror
// the player did not choose, which could put its own code on the class path.
TEST_F(BatchDownloadTest, AFileWithoutADigestNeverComesFromAMirrorNotChosen) {
  struct Case {
    std::string_view source;
    std::string served_at;
    bool lands;
    std::vector<std::string> asked;
  };
  const std::string vendor = "/libraries/a/old.jar", mirror = "/download-mirror/libraries/a/old.jar";
  const std::vector<Case> cases = {
      {settings::vendor_source, mirror, false, {vendor}},
      {settings::mirror_source, vendor, true, {mirror, vendor}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    test::ServedFolder others;
    others.add(c.served_at.substr(1), content("a/old.jar"));
    ASSERT_NE(others.server.start(), 0);
    const Addresses on_others = addresses_on(others.server.base_url());
    settings::write(settings::download_source, c.source);
    tk::driver::script_message_boxes({tk::Answer::ok});  // the failure list, when one comes

    BatchDownload(0, {{"a/old.jar", on_others.libraries + "/a/old.jar", root() / "a/old.jar", {}}}, BatchKind::library,
                  on_others);

    EXPECT_EQ(std::filesystem::exists(root() / "a/old.jar"), c.lands);
    std::vector<std::string> asked;
    for (const auto& r : others.server.requests()) asked.push_back(r.target);
    EXPECT_EQ(asked, c.asked);
  }
}

// A file on no vendor host (a modpack's) has no other source; the second
// address it came with is still tried when the first fails.
TEST_F(BatchDownloadTest, AFileOnNoVendorHostKeepsItsOwnSecondAddress) {
  tk::driver::script_message_boxes({tk::Answer::ok});  // the failure list, should one come
  BatchItem item{
      "mods/one.jar", served.url("/elsewhere/one.jar"), root() / "mods/one.jar", {sha1_hex(content("a/one.jar"))}};
  item.fallback_url = served.url("/repo/a/one.jar");

  BatchDownload(0, {item}, BatchKind::library, addresses);

  EXPECT_EQ(test::read_bytes(root() / "mods/one.jar"), content("a/one.jar"));
  EXPECT_TRUE(tk::driver::shown_message_boxes().empty());
}

TEST_F(BatchDownloadTest, FilesBeyondTheirSizeOrTooSlowFailWithoutRetries) {
  served.add("repo/short.txt", "twenty bytes of text");
  auto item = [&](const std::string& name, int64_t size) {
    return BatchItem{name, served.url("/repo/" + name), place(name), {}, size};
  };
  const std::vector<BatchItem> items = {
      item("a/one.jar", int64_t(content("a/one.jar").size())), item("a/two.jar", 1000),
      item("b/three.jar?endless=1", -1), item("short.txt?trickle=1", 20),  // 20 seconds if sent whole
  };
  // The grace leaves the good file, sent at once, time to begin on a loaded machine.
  std::vector<std::string> failed = run_batch(items, {}, 4, {1 * mib, 0, 100, 3000});
  std::sort(failed.begin(), failed.end());
  EXPECT_EQ(failed, (std::vector<std::string>{"a/two.jar", "b/three.jar?endless=1", "short.txt?trickle=1"}));
  EXPECT_EQ(test::read_bytes(root() / "a/one.jar"), content("a/one.jar"));
  for (const auto& e : std::filesystem::recursive_directory_iterator(root()))
    EXPECT_TRUE(e.path().filename() == "one.jar" || e.is_directory()) << e.path();
  for (const std::string& name : failed) {
    int tries = 0;
    for (const auto& r : served.server.requests()) tries += r.target == "/repo/" + name;
    EXPECT_EQ(tries, 1) << name;
  }
}

// "确定", and closing the list through the window manager, only close it.
TEST_F(BatchDownloadTest, OkOrClosingOnlyClosesAndAnEmptyListShowsNoBox) {
  record_openings();
  for (const tk::Answer answer : {tk::Answer::ok, tk::Answer::none}) {
    tk::driver::script_message_boxes({answer});
    BatchDownload(0, repo_items({"missing.jar"}), BatchKind::library, addresses);
    auto boxes = tk::driver::shown_message_boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, std::string(failure_list_intro) + "missing.jar\r\n");
    tk::driver::process_events(300);  // an opener started would have written by now
    EXPECT_FALSE(std::filesystem::exists(opened()));
  }

  BatchDownload(0, {}, BatchKind::library, addresses);
  EXPECT_EQ(tk::driver::shown_message_boxes().size(), 2u);
  EXPECT_TRUE(tk::driver::open_windows().empty());
}

TEST_F(BatchDownloadTest, AWindowClosedEarlyLetsTheBatchFinish) {
  tk::driver::when_shown("更新资源", [](tk::WindowId w) { tk::close_window(w); });
  std::vector<BatchItem> items = repo_items({"a/one.jar"});
  items.push_back({"c/five.jar", served.url("/held/five.jar"), root() / "c/five.jar", {}});
  BatchDownload(0, items, BatchKind::library, addresses);
  EXPECT_FALSE(std::filesystem::exists(root() / "c/five.jar"));  // not yet: the server holds it
  held.open();
  // A second batch waits for the first one.
  BatchDownload(0, repo_items({"b/four.jar"}), BatchKind::library, addresses);
  EXPECT_EQ(test::read_bytes(root() / "c/five.jar"), content("c/five.jar"));
  EXPECT_TRUE(std::filesystem::exists(root() / "b/four.jar"));
}

TEST_F(BatchDownloadTest, MissingLibrariesStopTheFirstLaunchOnly) {
  set_run_directory(run_dir.path());
  settings::write(settings::first_run, "假");
  test::write_bytes(version_manifest("v"), R"({"mainClass":"Main","libraries":[{"name":"a:one.jar:x","url":")" +
                                               served.url("/lib/") + R"("},{"name":"b:two:1"}]})");
  served.add("lib/a/one.jar/x/one.jar-x.jar", "first");
  served.add("libraries/b/two/1/two-1.jar", "second");

  std::optional<ManifestLaunchInfo> first, second;
  bool disabled_during = false, enabled_after = false;
  EntryPoints entry;
  tk::driver::when_shown("Brisklet", [&](tk::WindowId main) {
    tk::driver::when_shown("更新资源", [&, main](tk::WindowId) { disabled_during = !tk::is_window_enabled(main); });
    const LaunchPrompts prompts = window_prompts(addresses, {main, 0, {}});
    first = resolve_manifest("v", addresses, prompts);
    enabled_after = tk::is_window_enabled(main);
    second = resolve_manifest("v", addresses, prompts);
    tk::close_window(main);
  });
  tk::driver::script_message_boxes({});
  run_launcher(addresses, entry);
  for (const auto& b : tk::driver::shown_message_boxes()) ADD_FAILURE() << b.text;
  EXPECT_FALSE(first.has_value());
  EXPECT_TRUE(disabled_during);
  EXPECT_TRUE(enabled_after);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->main_class, "Main");
  EXPECT_EQ(test::read_bytes(libraries_dir() / "b/two/1/two-1.jar"), "second");
  EXPECT_EQ(test::read_bytes(libraries_dir() / "a/one.jar/x/one.jar-x.jar"), "first");
}
