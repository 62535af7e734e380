// The update server's and the mirror's trees as tools/server/build.sh makes
// them from stand-ins, served on 127.0.0.1 at the bases the launcher is
// given: every address the launcher forms on either server answers, and what
// the answers name is there, whole and signed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "downloads/http_fetch.h"
#include "net_test_support.h"
#include "platform/system_name.h"
#include "update_test_support.h"
#include "updates/download_lists.h"
#include "updates/package_catalogue.h"
#include "updates/self_update.h"
#include "updates/server_list.h"
#include "updates/server_paths.h"
#include "updates/signed_archive.h"
#include "updates/update_signature.h"
#include "updates/update_statement.h"

namespace brisklet {
namespace {

namespace fs = std::filesystem;
using test::zip_bytes;

const fs::path tools = fs::path(SOURCE_DIR) / "tools/server";

// The operator's source: a record in each list, one with a double-byte
// character whose second GBK byte is "|".
constexpr const char* lists_source =
    "# stand-ins\n"
    "[gameupdate]\n"
    "1.6.4|演示整合|当前格式|{UPDATE}/packages/current.zip\n"
    "1.2.5|亅字|旧格式|{UPDATE}/packages/legacy.zip\n"
    "\n"
    "[forgeupdate]\n"
    "1.7.10|Forge演示|带 Forge|{UPDATE}/packages/current.zip\n"
    "[foupdate]\n"
    "1.8.9|OptiFine演示|带 OptiFine|{UPDATE}/packages/legacy.zip\n"
    "[repack]\n"
    "工业整合包|https://example.org/industry.html|https://example.org/industry.zip\n"
    "[retexture]\n"
    "高清材质包|https://example.org/hd.html|https://example.org/hd.zip\n";

// Runs a command; what it says on failure stays in the test log.
int run(const std::string& command) { return std::system((command + " >/dev/null").c_str()); }

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

bool answers(const std::string& url) {
  std::string headers;
  HttpOptions options;
  options.response_headers = &headers;
  HttpFetchBytes(url, options);
  return headers.starts_with("HTTP/1.1 200");
}

class ServerTree : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    served = new test::ServedFolder;
    key = new test::SigningKey;
    ASSERT_NE(served->server.start(), 0);
    addresses = addresses_on(served->url(""));
    const fs::path work = served->folder.path() / "stand-ins";
    ASSERT_TRUE(key->write_pem(work.parent_path() / "release-key.pem"));
    test::write_bytes(work / "jars/lwjgl-platform-2.9.1-natives-linux.jar",
                      zip_bytes({{"liblwjgl64.so", "lwjgl"}, {"META-INF/MANIFEST.MF", "signed by the vendor"}}));
    test::write_bytes(work / "jars/jinput-platform-2.0.5-natives-linux.jar",
                      zip_bytes({{"libjinput-linux64.so", "jinput"}}));
    test::write_bytes(work / "packages/current.zip", zip_bytes({{".minecraft/versions/A/A.json", "{}"}}));
    test::write_bytes(work / "packages/legacy.zip", zip_bytes({{".minecraft/bin/minecraft.jar", "jar"}}));
    test::write_bytes(work / "lists.txt", lists_source);
    test::write_bytes(work / "brisklet-next", test::read_bytes(RELEASE_BUILD_FILE));
    ASSERT_EQ(run("bash " + quoted(tools / "build.sh") + " " + quoted(served->folder.path()) + " --key " +
                  quoted(work.parent_path() / "release-key.pem") + " --natives-jars " + quoted(work / "jars") +
                  " --packages " + quoted(work / "packages") + " --lists " + quoted(work / "lists.txt") +
                  " --release " + quoted(work / "brisklet-next") + " --version 5.30 --update-base " +
                  addresses.update_server + " --mirror-base " + addresses.mirror),
              0);
  }
  static void TearDownTestSuite() {
    delete key;
    delete served;
  }

  // The archive at `url` when its signature holds under the release key.
  static std::optional<std::string> signed_archive(const std::string& url) {
    const fs::path file = served->folder.path() / "fetched.zip";
    test::write_bytes(file, HttpFetchBytes(url));
    return read_signed_archive(file, url, key->public_hex());
  }

  static inline test::ServedFolder* served = nullptr;
  static inline test::SigningKey* key = nullptr;
  static inline Addresses addresses;
};

TEST_F(ServerTree, EveryAddressOfEitherServerAnswers) {
  for (const char* path : server_path::on_update_server)
    EXPECT_TRUE(answers(addresses.update_server + path)) << addresses.update_server + path;
  for (const char* path : server_path::on_mirror)
    EXPECT_TRUE(answers(addresses.mirror + path)) << addresses.mirror + path;
  EXPECT_TRUE(answers(addresses.download_centre + "/m/?post=2"));
}

// Every address on the two servers comes from the table above, so a new one
// cannot be added without the tree being checked for it.
TEST(ServerAddresses, NoSourceFormsOneFromAPathOfItsOwn) {
  const std::regex own_path(R"((update_server|mirror) \+ "/)");  // a path after a base
  for (const char* room : {"shell", "launch", "updates", "manage", "downloads", "accounts", "base"})
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(SOURCE_DIR) / room)) {
      std::ifstream in(entry.path());
      const std::string text{std::istreambuf_iterator<char>(in), {}};
      EXPECT_FALSE(std::regex_search(text, own_path)) << entry.path() << " forms a server address of its own";
    }
}

TEST_F(ServerTree, StartArchivesAreNamedSignedAndHoldOnlyTheirFolder) {
  struct Case {
    const char* question;
    const char* on_mirror;
    const char* subtree;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {server_path::natives_question,
       server_path::mirror_natives,
       ".minecraft/natives",
       {".minecraft/natives/liblwjgl64.so", ".minecraft/natives/libjinput-linux64.so"}},
      {server_path::skins_question,
       server_path::mirror_skins,
       "bgskin",
       {"bgskin/1.jpg", "bgskin/2.jpg", "bgskin/3.jpg"}},
  };
  for (const Case& c : cases) {
    const std::string url = HttpFetch(addresses.update_server + c.question);
    ASSERT_TRUE(url.starts_with(addresses.update_server + "/")) << url;
    const std::optional<std::string> archive = signed_archive(url);
    ASSERT_TRUE(archive) << url;
    EXPECT_EQ(signed_archive(addresses.mirror + c.on_mirror), archive) << c.on_mirror;

    test::TempRunDir run;
    unpack_below(run.path(), *archive, c.subtree);
    for (const std::string& file : c.files) EXPECT_TRUE(fs::is_regular_file(run.path() / file)) << file;
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(run.path() / c.subtree), {}), ptrdiff_t(c.files.size()))
        << "only the jars' files, flat, without their META-INF";
  }
}

TEST_F(ServerTree, ListsCarryTheSourceRecordsAndThePackagesAreSigned) {
  struct Case {
    std::string url;
    std::vector<ServerRecord> records;
  };
  const std::string packages = addresses.update_server + "/packages/";
  const Case cases[] = {
      {catalogue_url(addresses, Catalogue::simple),
       {{"1.6.4", "演示整合", "当前格式", packages + "current.zip"},
        {"1.2.5", "亅字", "旧格式", packages + "legacy.zip"}}},
      {catalogue_url(addresses, Catalogue::forge), {{"1.7.10", "Forge演示", "带 Forge", packages + "current.zip"}}},
      {catalogue_url(addresses, Catalogue::forge_optifine),
       {{"1.8.9", "OptiFine演示", "带 OptiFine", packages + "legacy.zip"}}},
      {download_list_url(addresses, DownloadList::repack),
       {{"工业整合包", "https://example.org/industry.html", "https://example.org/industry.zip"}}},
      {download_list_url(addresses, DownloadList::retexture),
       {{"高清材质包", "https://example.org/hd.html", "https://example.org/hd.zip"}}},
  };
  for (const Case& c : cases) {
    const std::string text = HttpFetchBytes(c.url);
    EXPECT_TRUE(text.ends_with("@\r\n")) << c.url;
    EXPECT_EQ(parse_server_list(text), c.records) << c.url;
  }
  for (const char* package : {"current.zip", "legacy.zip"}) EXPECT_TRUE(signed_archive(packages + package)) << package;
}

TEST_F(ServerTree, TheReleaseIsOfferedByEachServerWithItsSignedStatement) {
  const fs::path server_answer = served->folder.path() / "update/briskletnew/checkversion";
  const std::string kept = test::read_bytes(server_answer);
  for (const CheckForm form : {CheckForm::server, CheckForm::mirror}) {
    if (form == CheckForm::mirror) fs::remove(server_answer);  // the update server has no answer
    const std::optional<UpdateOffer> offer = find_update_offer(addresses, built_in_version);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->form, form);
    EXPECT_FLOAT_EQ(offer->latest, 5.30f);
    EXPECT_TRUE(offer->archive_url.starts_with(form == CheckForm::server ? addresses.update_server : addresses.mirror));

    const std::string statement = HttpFetchBytes(offer->archive_url + ".statement");
    EXPECT_TRUE(verify_ed25519(statement, HttpFetchBytes(offer->archive_url + ".statement.sig"), key->public_hex()));
    const std::optional<UpdateStatement> read = read_update_statement(statement);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->os, game_os_name());
    EXPECT_EQ(read->machine, test::machine_name());
    EXPECT_EQ(read->sha256, test::sha256_of(HttpFetchBytes(offer->archive_url)));
  }
  test::write_bytes(server_answer, kept);
}

// The list writer stops at a record the launcher could not read as written,
// names its line, and leaves no list behind.
TEST(ServerListSource, RecordsThatCannotBeWrittenStopTheRun) {
  const std::pair<const char*, const char*> cases[] = {
      {"[gameupdate]\n1.6.4|a@b|c|d\n", ":2:"},                   // "@" would cut the record
      {"[repack]\nx|y|z\n[gameupdate]\n1.6.4|名|说明\n", ":4:"},  // too few fields
      {"[repack]\n😀|y|z\n", ":2:"},                               // no GBK form
      {"[repack]\nx|{NOWHERE}/p|z\n", ":2:"},                     // a placeholder without a value
      {"1.6.4|a|b|c\n", ":1:"},                                   // before any list
      {"[nolist]\n", ":1:"},
  };
  for (const auto& [source, line] : cases) {
    test::TempRunDir dir;
    test::write_bytes(dir.path() / "lists.txt", source);
    const std::string command = "python3 " + quoted(tools / "write_lists.py") + " " + quoted(dir.path() / "lists.txt") +
                                " " + quoted(dir.path() / "out") + " UPDATE=http://u 2>" + quoted(dir.path() / "why");
    EXPECT_NE(std::system(command.c_str()), 0) << source;
    EXPECT_NE(test::read_bytes(dir.path() / "why").find(std::string("lists.txt") + line), std::string::npos)
        << test::read_bytes(dir.path() / "why");
    EXPECT_FALSE(fs::exists(dir.path() / "out")) << source;
  }
}

}  // namespace
}  // namespace brisklet
