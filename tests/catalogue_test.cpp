/*
 * Checks how a catalogue entry is judged and installed: the address of each list, whether a
 * version counts as legacy, and what an install leaves on disk. The install tests serve two small
 * zips and work in a temporary run directory. install() passes a callback that notes the request's
 * name and downloads to its target, after which install_catalogue_package carries on with that
 * file. `fetched` thus shows whether a download was asked for, and the folders show what came of
 * it.
 */
#include "updates/catalogue.h"

#include <gtest/gtest.h>

#include "downloads/transfer.h"
#include "net_test_support.h"
#include "zip_support.h"

using namespace brisklet;
namespace fs = std::filesystem;

TEST(Catalogue, VersionsBelowOnePointFiveAreLegacyPackages) {
  struct Case {
    const char* version;
    bool legacy;
  };
  // The leading number is read as a float: 1.10.2 reads 1.1, no number reads 0.
  const Case cases[] = {{"1.4.7", true}, {"1.5", false}, {"1.6.4", false}, {"1.10.2", true},
                        {"abc", false},  {" 1.2", true}, {"-3", true},     {"", false},
                        {"1.49", true},  {"0", false},   {"1.5.2", false}, {"2", false}};
  for (const Case& c : cases) EXPECT_EQ(is_legacy_package(c.version), c.legacy) << c.version;
}

TEST(Catalogue, EachChoiceHasItsFile) {
  const Addresses a = addresses_on("http://h");
  EXPECT_EQ(catalogue_url(a, Catalogue::simple), "http://h/update/briskletnew/gameupdate.ini");
  EXPECT_EQ(catalogue_url(a, Catalogue::forge), "http://h/update/briskletnew/forgeupdate.ini");
  EXPECT_EQ(catalogue_url(a, Catalogue::forge_optifine), "http://h/update/briskletnew/foupdate.ini");
}

namespace {

class CatalogueInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    // The current layout carries its own versions folder and unpacks as it stands; the legacy one
    // keeps the game in bin, and its version folder is named from the record.
    test::make_zip(served.folder.path() / "current.zip",
                   {{".minecraft/versions/1.6.4整合/1.6.4整合.json", "{}"}, {".minecraft/mods/a.jar", "mod"}});
    test::make_zip(served.folder.path() / "legacy.zip", {{".minecraft/bin/minecraft.jar", "old game"},
                                                         {".minecraft/bin/natives/lwjgl.so", "native"},
                                                         {".minecraft/saves/w/level.dat", "world"}});
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no install runs without a
    // server.
    ASSERT_NE(served.server.start(), 0);
  }

  // Fetches as the Download window does, and notes what it was asked for.
  void install(const ServerRecord& record) {
    install_catalogue_package(record, [this](const DownloadRequest& request) {
      fetched.push_back(request.name);
      // A legacy install removes this folder, so every fetch makes sure of it again; an existing
      // one is left alone.
      fs::create_directories(temp_dir());
      TransferToFile(request.url, request.target);
    });
  }

  // Lists folders as well as files, sorted because directory iteration has no fixed order. A
  // missing folder throws.
  static std::vector<fs::path> entries_below(const fs::path& folder) {
    std::vector<fs::path> entries;
    for (const auto& e : fs::recursive_directory_iterator(folder)) entries.push_back(fs::relative(e.path(), folder));
    std::sort(entries.begin(), entries.end());
    return entries;
  }

  test::ServedFolder served;
  test::TempRunDir run_dir;
  std::vector<std::string> fetched;
};

}  // namespace

TEST_F(CatalogueInstall, ACurrentLayoutPackageLandsInTheRunDirectory) {
  install({"1.6.4", "整合", "说明", served.url("/current.zip")});
  EXPECT_EQ(fetched, std::vector<std::string>{"[1.6.4]整合"});
  EXPECT_EQ(test::read_bytes(run_dir.path() / ".minecraft/mods/a.jar"), "mod");
  EXPECT_TRUE(fs::exists(version_manifest("1.6.4整合")));
  EXPECT_FALSE(fs::exists(temp_download_file()));
}

TEST_F(CatalogueInstall, ALegacyPackageBecomesAVersionFolderAndTheTempFolderGoes) {
  // 1.4.7 reads as 1.4, hence legacy. The folder name joins version and name, and the leading
  // .minecraft/bin is dropped, so bin/natives/lwjgl.so lands as natives/lwjgl.so.
  install({"1.4.7", "工业", "说明", served.url("/legacy.zip"), "ignored"});
  EXPECT_EQ(fetched, std::vector<std::string>{"[1.4.7]工业"});
  EXPECT_EQ(entries_below(version_dir("1.4.7工业")),
            (std::vector<fs::path>{"minecraft.jar", "natives", "natives/lwjgl.so"}));
  EXPECT_EQ(test::read_bytes(version_dir("1.4.7工业") / "minecraft.jar"), "old game");
  EXPECT_FALSE(fs::exists(temp_dir()));
  EXPECT_FALSE(fs::exists(run_dir.path() / ".minecraft/saves"));  // only bin is taken
}

TEST_F(CatalogueInstall, NamesThatLeaveTheVersionsFolderInstallNothing) {
  // Version 1.2 makes these legacy, so the record's name shapes the target path:
  // versions/1.2/../../../escaped would end up directly in the run directory.
  for (const char* name : {"/../../../escaped", "\\..\\x", "..", "/abs"}) {
    install({"1.2", name, "", served.url("/legacy.zip")});
    EXPECT_FALSE(fs::exists(temp_dir())) << name;
  }
  EXPECT_EQ(entries_below(run_dir.path()), std::vector<fs::path>{});
  EXPECT_EQ(entries_below(served.folder.path()).size(), 2u);  // nothing written beside the run directory either
}

TEST_F(CatalogueInstall, ShortRecordsFetchNothingAndFailedFetchesLeaveNoTempFile) {
  // Three fields leave the record without an address, so the callback is never reached. The next
  // record has one, but nothing is served there: the name is noted and no file arrives to unpack.
  install({"1.6.4", "整合", "no address"});
  EXPECT_TRUE(fetched.empty());
  install({"1.6.4", "整合", "", served.url("/missing.zip")});
  EXPECT_EQ(fetched.size(), 1u);
  EXPECT_FALSE(fs::exists(temp_download_file()));
  EXPECT_FALSE(fs::exists(game_dir()));
}
