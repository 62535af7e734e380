/*
 * Runs catalogue installs end to end against a local test server, then inspects the run directory,
 * the texts returned and the names fetched. The fixture publishes signed zip packages in SetUp,
 * and install() passes a server record, a downloading callback and the public key to
 * install_catalogue_package. Two package layouts are exercised: a current one unpacks its
 * .minecraft tree in place, while a legacy one has its bin folder turned into a version folder by
 * way of the temp folder. The later tests vary signatures, entry names, symbolic links and
 * leftovers, and several switch the run directory for each case, so paths must be asked for after
 * that switch.
 */
#include "updates/package_catalogue.h"

#include <gtest/gtest.h>

#include "downloads/download_request.h"
#include "downloads/transfer.h"
#include "platform/path_text.h"
#include "launcher_files.h"
#include "net_test_support.h"
#include "update_test_support.h"
#include "zip_support.h"

using namespace brisklet;
namespace fs = std::filesystem;

// Legacy means a number below 1.5 that is not 0. So "-3" counts as legacy, while "0", "abc" and ""
// do not.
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

// The file names are fixed strings that cannot be worked out from the enumerators: forge_optifine
// maps to foupdate.ini.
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
    publish("current.zip", {{".minecraft/versions/1.6.4整合/1.6.4整合.json", "{}"}, {".minecraft/mods/a.jar", "mod"}});
    publish("legacy.zip", {{".minecraft/bin/minecraft.jar", "old game"},
                           {".minecraft/bin/natives/lwjgl.so", "native"},
                           {".minecraft/saves/w/level.dat", "world"}});
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // server.
    ASSERT_NE(served.server.start(), 0);
  }

  // Serves a package of the entries with its signature beside it.
  void publish(const std::string& name, const std::vector<test::Entry>& entries) {
    // The signature covers the finished archive's bytes, so it has to be made after packing and
    // again for each new archive.
    const std::string archive = test::archive_of(scratch.path(), entries);
    served.add(name, archive);
    served.add(name + ".sig", key.sign(archive));
  }

  // Fetches as the Download window does, and notes what it was asked for;
  // returns what the player is told.
  std::string install(const ServerRecord& record) {
    // The transfer's outcome is not passed on from the callback: a failed fetch shows itself to
    // the installer through what is, or is not, at the target. The temp folder is made here,
    // before the transfer writes into it.
    return install_catalogue_package(
        record,
        [this](const DownloadRequest& request) {
          fetched.push_back(request.name);
          fs::create_directories(temp_dir());
          TransferToFile(request.url, request.target);
        },
        key.public_hex());
  }

  // Folders are listed as well as files, relative to the given folder. Sorting is needed because
  // directory iteration has no specified order. A missing folder throws, which fails the test.
  static std::vector<fs::path> entries_below(const fs::path& folder) {
    std::vector<fs::path> entries;
    for (const auto& e : fs::recursive_directory_iterator(folder)) entries.push_back(fs::relative(e.path(), folder));
    std::sort(entries.begin(), entries.end());
    return entries;
  }

  test::TempRunDir scratch;
  test::SigningKey key;
  test::ServedFolder served;
  test::TempRunDir run_dir;
  // Grows over all installs of one test, so counts and comparisons include the earlier calls.
  std::vector<std::string> fetched;
};

}  // namespace

TEST_F(CatalogueInstall, ACurrentLayoutPackageLandsInTheRunDirectory) {
  EXPECT_EQ(install({"1.6.4", "整合", "说明", served.url("/current.zip")}), "");
  EXPECT_EQ(fetched, std::vector<std::string>{"[1.6.4]整合"});
  EXPECT_EQ(test::read_bytes(run_dir.path() / ".minecraft/mods/a.jar"), "mod");
  // The package brings its own version folder, already named version plus name, which is why
  // version_manifest finds it.
  EXPECT_TRUE(fs::exists(version_manifest("1.6.4整合")));
  EXPECT_FALSE(fs::exists(temp_download_file()));
}

TEST_F(CatalogueInstall, ALegacyPackageBecomesAVersionFolderAndTheTempFolderGoes) {
  EXPECT_EQ(install({"1.4.7", "工业", "说明", served.url("/legacy.zip"), "ignored"}), "");
  EXPECT_EQ(fetched, std::vector<std::string>{"[1.4.7]工业"});
  // The expected list stands in parentheses because the preprocessor would otherwise split the
  // macro's arguments at its commas.
  EXPECT_EQ(entries_below(version_dir("1.4.7工业")),
            (std::vector<fs::path>{"minecraft.jar", "natives", "natives/lwjgl.so"}));
  EXPECT_EQ(test::read_bytes(version_dir("1.4.7工业") / "minecraft.jar"), "old game");
  // A legacy install clears the whole temp folder, whereas the current layout is checked just for
  // the downloaded file being gone.
  EXPECT_FALSE(fs::exists(temp_dir()));
  EXPECT_FALSE(fs::exists(run_dir.path() / ".minecraft/saves"));  // only bin is taken
}

TEST_F(CatalogueInstall, NamesThatLeaveTheVersionsFolderInstallNothing) {
  // The folder name is the version followed by the name, so the first becomes
  // versions/1.2/../../../escaped, which climbs past versions and .minecraft into the run
  // directory itself. Backslashes separate folders on Windows, hence the second.
  for (const char* name : {"/../../../escaped", "\\..\\x", "..", "/abs"}) {
    install({"1.2", name, "", served.url("/legacy.zip")});
    EXPECT_FALSE(fs::exists(temp_dir())) << name;
  }
  EXPECT_EQ(entries_below(run_dir.path()), std::vector<fs::path>{});
  // Four is what SetUp served: two archives and their two signatures.
  EXPECT_EQ(entries_below(served.folder.path()).size(), 4u);  // nothing written beside the run directory either
}

TEST_F(CatalogueInstall, ShortRecordsFetchNothingAndFailedFetchesLeaveNoTempFile) {
  install({"1.6.4", "整合", "no address"});
  EXPECT_TRUE(fetched.empty());
  EXPECT_EQ(install({"1.6.4", "整合", "", served.url("/missing.zip")}), "");  // the Download window told
  // One, not two: the record without an address added nothing.
  EXPECT_EQ(fetched.size(), 1u);
  EXPECT_FALSE(fs::exists(temp_download_file()));
  EXPECT_FALSE(fs::exists(game_dir()));
}

TEST_F(CatalogueInstall, APackageWhoseSignatureDoesNotHoldInstallsNothing) {
  const std::string archive = test::read_bytes(served.folder.path() / "current.zip");
  const std::string good = key.sign(archive);
  const test::SigningKey stranger;
  struct Case {
    const char* what;
    std::string signature;  // "-": none is served
  };
  const Case cases[] = {
      {"none", "-"},
      {"another key's", stranger.sign(archive)},
      {"cut short", good.substr(0, 63)},
      {"of other bytes", key.sign(archive + "x")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp served a valid signature, which has to go first or the "none" case would find it.
    fs::remove(served.folder.path() / "current.zip.sig");
    if (c.signature != "-") served.add("current.zip.sig", c.signature);
    // Under 1.4.7 this archive has no bin folder, which would give a different text, so the
    // expected answer also shows that the signature is judged before the contents.
    for (const char* version : {"1.6.4", "1.4.7"})
      EXPECT_EQ(install({version, "整合", "", served.url("/current.zip")}), check_failed_text) << version;
    // The bare temp folder remains from the fetch; the archive in it must be gone.
    EXPECT_EQ(entries_below(run_dir.path()), std::vector<fs::path>{"mctemp"});
  }
}

TEST_F(CatalogueInstall, APackageLandsOnlyWhereItBelongsAndNeverOverTheLauncher) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();  // the launcher's settings file is a link here
  struct Case {
    const char* version;
    test::Entry belongs;    // the one entry that lands
    const char* lands;      // where, below the run directory
    const char* elsewhere;  // a folder the package has no business in
  };
  // The same .minecraft/mods/a.jar belongs in a current package and is out of place in a legacy
  // one, from which bin alone is taken.
  const Case cases[] = {
      {"1.6.4", {".minecraft/mods/a.jar", "mod"}, ".minecraft/mods/a.jar", "bgskin/1.jpg"},
      {"1.4.7",
       {".minecraft/bin/minecraft.jar", "old game"},
       ".minecraft/versions/1.4.7包/minecraft.jar",
       ".minecraft/mods/a.jar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    test::TempRunDir run;
    test::TempRunDir elsewhere;
    set_run_directory(run.path());
    const test::LauncherFiles launcher(run.path(), elsewhere.path());
    // Taken once the launcher's files exist and before the install, so that the later comparison
    // shows just what the install added.
    const std::vector<std::string> before = test::names_below(run.path());
    std::vector<test::Entry> entries = test::entries_aimed_at_the_launcher();
    entries.push_back({c.elsewhere, "x"});
    entries.push_back({".minecraft2/x", "x"});  // a name that only starts like .minecraft
    entries.push_back(c.belongs);
    publish("aimed.zip", entries);

    // Of all the misplaced entries, the one climbing out of the run directory is reported; the
    // others are passed over without a word.
    EXPECT_EQ(install({c.version, "包", "", served.url("/aimed.zip")}),
              "[" + std::string(c.version) + "]包没有完整安装,以下文件无法写入:\n../brisklet-escaped");
    std::error_code ec;
    // The error code keeps a folder that is not empty from throwing; it then stays and upsets the
    // comparison of names below.
    fs::remove(temp_dir(), ec);  // the fetch's folder: empty, unless an entry landed in it

    launcher.expect_untouched();
    EXPECT_EQ(test::read_bytes(run.path() / c.lands), c.belongs.data);
    std::vector<std::string> expected = before;
    // Adds the landed file and each folder above it: .minecraft/mods/a.jar gives a.jar's path,
    // .minecraft/mods and .minecraft.
    for (Path p = c.lands; !p.empty(); p = p.parent_path()) expected.push_back(p.string());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::names_below(run.path()), expected);
  }
}

TEST_F(CatalogueInstall, ALegacyPackageUnderTheNameOfAnInstalledVersionIsRefusedUnfetched) {
  test::write_bytes(version_manifest("1.4.7工业"), "{\"id\":\"1.4.7工业\"}");
  EXPECT_EQ(install({"1.4.7", "工业", "", served.url("/legacy.zip")}), "已经有名为1.4.7工业的游戏,请先把它改名或删除");
  // The clash is found before downloading, and the existing folder keeps its one file.
  EXPECT_TRUE(fetched.empty());
  EXPECT_EQ(entries_below(version_dir("1.4.7工业")), std::vector<fs::path>{path_from_utf8("1.4.7工业.json")});
}

// The player is told each entry that did not land, and a package of which
// nothing lands is no success: a link below .minecraft is never followed.
TEST_F(CatalogueInstall, EntriesThatDoNotLandAreToldAndAPackageThatLandsNothingFails) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  struct Case {
    const char* label;
    const char* version;
    std::vector<test::Entry> entries;
    // 没有安装 says nothing was installed, 没有完整安装 that part of it was. Entries that could not be
    // written are listed one to a line; entries outside the package's place are not listed.
    std::string told;
    const char* lands = "";  // an entry that lands all the same
  };
  const Case cases[] = {
      {"every entry refused",
       "1.6.4",
       {{".minecraft/mods/a.jar", "mod"}, {".minecraft/mods/b.jar", "mod"}},
       "[1.6.4]包没有安装,以下文件无法写入:\n.minecraft/mods/a.jar\n.minecraft/mods/b.jar"},
      {"partly refused",
       "1.6.4",
       {{".minecraft/mods/a.jar", "mod"}, {".minecraft/config/c.cfg", "config"}},
       "[1.6.4]包没有完整安装,以下文件无法写入:\n.minecraft/mods/a.jar",
       ".minecraft/config/c.cfg"},
      {"nothing in its place", "1.6.4", {{"bgskin/1.jpg", "x"}}, "[1.6.4]包没有安装,压缩包里没有要安装的文件"},
      {"a legacy package without bin",
       "1.4.7",
       {{".minecraft/mods/a.jar", "mod"}},
       "[1.4.7]包没有安装,压缩包里没有要安装的文件"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::TempRunDir run;
    test::TempRunDir outside;
    set_run_directory(run.path());
    // The link's parent has to exist before the link can be made. With mods leading outside,
    // entries below mods are refused while config still lands.
    fs::create_directories(game_dir());
    fs::create_directory_symlink(outside.path(), game_dir() / "mods");
    publish("refused.zip", c.entries);
    EXPECT_EQ(install({c.version, "包", "", served.url("/refused.zip")}), c.told);
    EXPECT_TRUE(fs::is_empty(outside.path()));
    // A legacy package that fails must not leave an empty version folder behind, since that name
    // would then look taken.
    EXPECT_FALSE(fs::exists(version_dir("1.4.7包")));
    if (*c.lands) {
      EXPECT_EQ(test::read_bytes(run.path() / c.lands), "config");
    }
  }
}

// A .minecraft linked to another disk is the player's own choice: it is
// followed, for both kinds of package.
TEST_F(CatalogueInstall, AMinecraftFolderLinkedElsewhereIsFollowed) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  test::TempRunDir other_disk;
  set_run_directory(run_dir.path());
  // The link itself takes the name .minecraft, so that folder must not be created beforehand.
  fs::create_directory_symlink(other_disk.path(), game_dir());
  EXPECT_EQ(install({"1.6.4", "整合", "", served.url("/current.zip")}), "");
  EXPECT_EQ(test::read_bytes(other_disk.path() / "mods/a.jar"), "mod");
  EXPECT_EQ(install({"1.4.7", "工业", "", served.url("/legacy.zip")}), "");
  EXPECT_EQ(test::read_bytes(other_disk.path() / "versions/1.4.7工业/minecraft.jar"), "old game");
}

// What an interrupted install left in the temp folder, or put there in its
// place, does not become part of the next version.
TEST_F(CatalogueInstall, ALegacyInstallStartsFromAnEmptyTempFolder) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  test::TempRunDir outside;
  test::write_bytes(outside.path() / "planted.jar", "planted");
  struct Case {
    const char* label;
    // A function rather than a ready path, because the temp paths depend on the run directory,
    // which is set anew for each case before leave() is called.
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"a leftover file", [] { test::write_bytes(temp_legacy_bin() / "leftover.jar", "old"); }},
      {"a link in place of the temp .minecraft",
       [&] {
         fs::create_directories(temp_dir());
         fs::create_directory_symlink(outside.path(), temp_legacy_bin().parent_path());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::TempRunDir run;
    set_run_directory(run.path());
    c.leave();
    EXPECT_EQ(install({"1.4.7", "工业", "", served.url("/legacy.zip")}), "");
    EXPECT_EQ(entries_below(version_dir("1.4.7工业")),
              (std::vector<fs::path>{"minecraft.jar", "natives", "natives/lwjgl.so"}));
    // Clearing the temp folder must remove the link and not what it points to: planted.jar
    // survives, and nothing is unpacked beside it.
    EXPECT_EQ(entries_below(outside.path()), std::vector<fs::path>{"planted.jar"});
  }
}
