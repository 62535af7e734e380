/*
 * Follows an update from the server's version answer to the start of the new build. The first
 * tests call the single steps directly: reading the answer, verifying a signature, reading the
 * signed statement, and telling whether a file is an executable for this machine. The later ones
 * publish an archive, a statement and a signature on a local server, run a real launcher process
 * in a run directory, and judge it by three traces: the report the builds write, the requests the
 * server saw, and the files left behind. The server has to be started before its address goes into
 * an answer, and a release has to be published before the launcher runs.
 */
#include "updates/self_update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "changed_programs.h"
#include "held_opens.h"
#include "net_test_support.h"
#include "platform/hand_over.h"
#include "platform/path_text.h"
#include "processes.h"
#include "this_system.h"
#include "unreplaceable_file.h"
#include "update_test_support.h"
#include "updates/update_signature.h"
#include "updates/update_statement.h"

using namespace brisklet;

namespace {

// Has no leading slash, because it is used as a name below the served folder; comparisons with a
// request's target add one.
const std::string archive_path = "update/briskletnew/Brisklet-5.23.zip";

// Only lines closed by a line end count: "a\nb" gives just a, and empty text gives nothing.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// The libraries the launcher loads from its own folder, where the system needs them there.
std::vector<Path> launcher_libraries() {
  std::vector<Path> files;
  const std::string list = LAUNCHER_LIBRARIES;
  for (size_t start = 0, end; start < list.size(); start = end + 1) {
    // The last piece has no separator behind it, so find returns npos. Without the min, end + 1
    // would wrap round to 0 and the loop would start over for ever. For "a|b" the pieces are 0 to
    // 1 and 2 to 3, after which start is 4 and the loop ends.
    end = std::min(list.find('|', start), list.size());
    files.push_back(path_from_utf8(list.substr(start, end - start)));
  }
  return files;
}

// Every file and folder below `folder`, by relative name.
std::set<std::string> contents(const Path& folder) {
  // A set, because the order in which a directory is walked is unspecified.
  std::set<std::string> names;
  // Folders are listed as well as what lies in them. A test that expects mctemp and nothing below
  // it therefore also shows that this folder is empty.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    names.insert(test::relative_text(entry.path(), folder));
  return names;
}

}  // namespace

// --- The version answer -------------------------------------------------

class UpdateOfferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without a
    // server.
    ASSERT_NE(served.server.start(), 0);
    addresses = addresses_on(served.server.base_url());
  }
  test::ServedFolder served;
  Addresses addresses;
};

TEST_F(UpdateOfferTest, TheServersAnswerIsReadByItsRules) {
  struct Case {
    std::string answer;
    bool offered;
    std::string text, url;
  };
  // The second and fourth rows show that a higher number is enough for an offer, with or without
  // an address. In the last row the byte 0x81 takes the following | as the second half of one GBK
  // character, so that | separates nothing: the number still reads 5.5, and the address is what
  // stands between the next two separators. A line end after the address stays part of it.
  const Case cases[] = {
      {"latestversion5.22|http://h/a.zip", false, "", ""},  // as a 32-bit float 5.22 lies just below 5.22
      {"latestversion5.23|http://h/a.zip", true, "发现Brisklet新版本5.23", "http://h/a.zip"},
      {"LATESTVERSION5.3|http://h/a.zip", false, "", ""},  // valid, but the word stays and the number reads 0
      {"latestversion6", true, "发现Brisklet新版本6", ""},
      {"latestversion5.23|http://h/a.zip\r\n", true, "发现Brisklet新版本5.23", "http://h/a.zip\r\n"},
      {"latestversion5.5\x81|x|http://h/a.zip|more", true, "发现Brisklet新版本5.5", "http://h/a.zip"},  // GBK 0x81 0x7C
  };
  // The mirror offers more: taking it would show that the server's answer was not valid.
  served.add("mirror/svn/trunk/checkversion", "latestversion9|http://mirror/b.zip");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Replaces the answer of the case before, under the same name.
    served.add("update/briskletnew/checkversion", c.answer);
    auto offer = find_update_offer(addresses, built_in_version);
    ASSERT_EQ(offer.has_value(), c.offered);
    // EXPECT_EQ and ASSERT_EQ agree by now that no offer is right here, and the checks below would
    // read an empty optional.
    if (!offer) continue;
    EXPECT_EQ(offer->form, CheckForm::server);
    EXPECT_EQ(update_offer_text(offer->latest), c.text);
    EXPECT_EQ(offer->archive_url, c.url);
  }
}

TEST_F(UpdateOfferTest, AnErrorPageAtTheServerFallsBackToTheMirror) {
  // No answer file at the server: it answers 404 with a page of its own.
  served.add("mirror/svn/trunk/checkversion", "latestversion5.30|http://mirror/b.zip");
  auto offer = find_update_offer(addresses, built_in_version);
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->form, CheckForm::mirror);
  // The text is made from the number, not from the answer's characters, so 5.30 loses its last
  // zero.
  EXPECT_EQ(update_offer_text(offer->latest), "发现Brisklet新版本5.3");
  EXPECT_EQ(offer->archive_url, "http://mirror/b.zip");

  // The ping comes first; every request is a plain GET of the address as written.
  std::vector<std::string> asked;
  for (const auto& r : served.server.requests()) {
    asked.push_back(r.method + " " + r.target);
    EXPECT_EQ(r.body, "");
  }
  // The double slash has to survive: a client that tidied the path would ask for another address.
  // The count address is not served here either, and the check goes on regardless of that.
  EXPECT_EQ(asked,
            (std::vector<std::string>{"GET /update//briskletnew/count.php", "GET /update//briskletnew/checkversion",
                                      "GET /mirror/svn/trunk/checkversion"}));

  // With both answers gone there is nothing left to fall back on, which must give no offer, not an
  // error.
  std::filesystem::remove(served.folder.path() / "mirror/svn/trunk/checkversion");
  EXPECT_FALSE(find_update_offer(addresses, built_in_version));
}

// --- Signatures and executables -----------------------------------------

TEST(UpdateSignatureTest, OnlyTheRightKeysSignatureOfTheseBytesHolds) {
  test::SigningKey key, other;
  const std::string message = test::random_bytes(5000);
  const std::string signature = key.sign(message);
  std::string changed = message;
  // Flips a single bit, the smallest change a signature has to notice.
  changed[4321] ^= 1;
  std::string upper_hex = key.public_hex();
  for (char& c : upper_hex) c = char(std::toupper(c));
  EXPECT_TRUE(verify_ed25519(message, signature, key.public_hex()));
  EXPECT_TRUE(verify_ed25519(message, signature, upper_hex));
  EXPECT_FALSE(verify_ed25519(changed, signature, key.public_hex()));
  EXPECT_FALSE(verify_ed25519(message, other.sign(message), key.public_hex()));
  // An Ed25519 signature has 64 bytes, so this one is a byte short. The key cases below are empty,
  // one byte short, and of the right length but not hex; each must give false without reading past
  // the end.
  EXPECT_FALSE(verify_ed25519(message, signature.substr(0, 63), key.public_hex()));
  EXPECT_FALSE(verify_ed25519(message, "", key.public_hex()));
  EXPECT_FALSE(verify_ed25519(message, signature, ""));
  EXPECT_FALSE(verify_ed25519(message, signature, key.public_hex().substr(2)));
  EXPECT_FALSE(verify_ed25519(message, signature, "zz" + key.public_hex().substr(2)));
}

TEST(UpdateStatementTest, OnlyTheFiveLinesInTheirOwnFormAreRead) {
  const std::string sha = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
  // Holds the system fixed, so that the cases below vary only the version, the machine or the
  // digest.
  const auto statement = [](const std::string& version, const std::string& machine, const std::string& sha256) {
    return test::update_statement(version, machine, sha256, "windows");
  };
  const std::optional<UpdateStatement> read = read_update_statement(statement("5.23", "x86_64", sha));
  ASSERT_TRUE(read);
  // An exact comparison: the text has to be read to the same double that the literal gives.
  EXPECT_EQ(read->version, 5.23);
  EXPECT_EQ(read->os, "windows");
  EXPECT_EQ(read->machine, "x86_64");
  EXPECT_EQ(read->sha256, sha);
  // A version needs no point; a point, where there is one, needs digits on both sides, as the
  // malformed cases show.
  EXPECT_EQ(read_update_statement(statement("6", "aarch64", sha))->version, 6.0);
  // The first form names no system: it was only ever issued for Linux.
  const std::optional<UpdateStatement> old = read_update_statement(test::linux_only_statement("5.23", "x86_64", sha));
  ASSERT_TRUE(old);
  EXPECT_EQ(old->os, "linux");
  EXPECT_EQ(old->machine, "x86_64");

  const std::string good = statement("5.23", "x86_64", sha);
  const std::string old_good = test::linux_only_statement("5.23", "x86_64", sha);
  // Most of these break one rule and keep the others. The digests with capitals or with a g, for
  // instance, still have 64 characters, so it is the character that is refused and not the length.
  // Changes that a lenient reader would forgive, such as a byte-order mark, CR LF or blanks around
  // =, are refused too: one statement has exactly one spelling.
  const std::pair<std::string, std::string> malformed[] = {
      {"no last line end", good.substr(0, good.size() - 1)},
      {"CR LF", "format=brisklet-update-2\r\nversion=5.23\r\nos=linux\r\nmachine=x86_64\r\nsha256=" + sha + "\r\n"},
      {"an empty line after", good + "\n"},
      {"a line more", good + "size=1000\n"},
      {"a line missing", "format=brisklet-update-2\nversion=5.23\nos=linux\nsha256=" + sha + "\n"},
      {"the os line missing", "format=brisklet-update-2\nversion=5.23\nmachine=x86_64\nsha256=" + sha + "\n"},
      {"an os line in the first form",
       "format=brisklet-update-1\nversion=5.23\nos=linux\nmachine=x86_64\nsha256=" + sha + "\n"},
      {"the first form with a line more", old_good + "size=1000\n"},
      {"another order", "format=brisklet-update-2\nos=linux\nversion=5.23\nmachine=x86_64\nsha256=" + sha + "\n"},
      {"a line twice",
       "format=brisklet-update-2\nversion=5.23\nos=linux\nos=linux\nmachine=x86_64\nsha256=" + sha + "\n"},
      {"another format", "format=brisklet-update-3\nversion=5.23\nos=linux\nmachine=x86_64\nsha256=" + sha + "\n"},
      {"a byte-order mark", "\xEF\xBB\xBF" + good},
      {"blanks around =", "format=brisklet-update-2\nversion = 5.23\nos=linux\nmachine=x86_64\nsha256=" + sha + "\n"},
      {"capital os", test::update_statement("5.23", "x86_64", sha, "Windows")},
      {"empty os", test::update_statement("5.23", "x86_64", sha, "")},
      {"blank in the os", test::update_statement("5.23", "x86_64", sha, "win dows")},
      {"three-part version", statement("5.23.1", "x86_64", sha)},
      {"version ending in a point", statement("5.", "x86_64", sha)},
      {"version starting with a point", statement(".5", "x86_64", sha)},
      {"signed version", statement("+5.23", "x86_64", sha)},
      {"comma in the version", statement("5,23", "x86_64", sha)},
      {"exponent", statement("1e3", "x86_64", sha)},
      {"empty version", statement("", "x86_64", sha)},
      {"capital machine", statement("5.23", "X86_64", sha)},
      {"blank in the machine", statement("5.23", "x86 64", sha)},
      {"empty machine", statement("5.23", "", sha)},
      {"capital digest", statement("5.23", "x86_64", "0123456789ABCDEF" + sha.substr(16))},
      {"short digest", statement("5.23", "x86_64", sha.substr(1))},
      {"long digest", statement("5.23", "x86_64", sha + "0")},
      {"not hex", statement("5.23", "x86_64", "g" + sha.substr(1))},
      {"empty", ""},
  };
  for (const auto& [name, text] : malformed) EXPECT_FALSE(read_update_statement(text)) << name;
}

TEST(HandOverTest, OnlyAnExecutableForThisMachineIsAccepted) {
  test::TempRunDir dir;
  const std::string program = test::read_bytes(NEXT_BUILD_FILE);
  // The names carry the expected result: the check below accepts exactly those that end in
  // "program". A new case that is to be refused must not end that way.
  const std::pair<std::string, std::string> cases[] = {
      {"program", program},
      {"fixed-address program", test::read_bytes(FIXED_ADDRESS_PROGRAM_FILE)},
      {"shared library", test::read_bytes(SHARED_LIBRARY_FILE)},
      {"other machine", test::for_other_machine(program)},
      {"other word size", test::of_other_word_size(program)},
      {"unlinked object", test::as_unlinked_object(program)},
      {"script", "#!/bin/sh\necho new build\n"},
      {"cut header", program.substr(0, 18)},
  };
  for (const auto& [name, bytes] : cases) {
    test::write_bytes(dir.path() / name, bytes);
    {
      // The inner braces close the file before the test looks for its name, which matters where
      // the name goes only with the last opening.
      const OpenFile file = open_new_build(dir.path() / name);
      EXPECT_EQ(is_executable_for_this_machine(file), name.ends_with("program")) << name;
    }
    // Gone once the opening has closed: on Linux at once, on Windows then.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / name)) << name;
  }
  // A missing file gives an opening that is simply not accepted, so callers need no separate check
  // for existence.
  EXPECT_FALSE(is_executable_for_this_machine(open_new_build(dir.path() / "missing")));
}

// --- The whole update, in a launcher process of the test's own ----------

// A copy of the test's small launcher in a run directory of its own, and an
// update server that offers version 5.23.
class SelfUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(served.server.start(), 0);
    // A copy, because the update replaces the file it runs from. The original is needed again,
    // both to compare with and to put back.
    std::filesystem::copy_file(UPDATE_LAUNCHER, launcher);
    for (const Path& library : launcher_libraries())
      std::filesystem::copy_file(library, run_dir.path() / library.filename());
    // Only the answer is served here. The archive it points to is missing until a test publishes
    // one.
    served.add("update/briskletnew/checkversion", "latestversion5.23|" + served.url("/" + archive_path));
  }
  // The archive, its statement and the statement's signature; an empty one is not published.
  void publish(const std::string& archive, const std::string& statement, const std::string& signature) {
    // The empty suffix stands for the archive itself; the other two files lie beside it under its
    // name.
    for (const auto& [suffix, bytes] :
         {std::pair{"", archive}, {".statement", statement}, {".statement.sig", signature}}) {
      // Removed even when nothing new is written, since otherwise a case without a signature would
      // find the one of the case before. Removing a file that is not there is no error.
      std::filesystem::remove(served.folder.path() / (archive_path + suffix));
      if (!bytes.empty()) served.add(archive_path + suffix, bytes);
    }
  }
  std::string statement_for(const std::string& archive) const {
    // The digest is taken from the archive passed in, so a test gets a mismatch by publishing this
    // statement with other bytes.
    return test::update_statement("5.23", test::machine_name(), test::sha256_of(archive));
  }
  // The archive as a release publishes it, signed with the test's key.
  void publish_release(const std::string& archive) {
    const std::string statement = statement_for(archive);
    // The key signs the statement alone. The archive is bound to it only through the digest the
    // statement holds.
    publish(archive, statement, key.sign(statement));
  }
  // Runs the old build to its end; what it, and any build that took over, reported.
  std::vector<std::string> run(std::vector<std::string> arguments) {
    // The report outlives a run, so without this the lines of an earlier run could be counted
    // again.
    std::filesystem::remove(report);
    // Every run gets the launcher and the report path first. What follows is either the server's
    // address and the key, or "hand over" and a file.
    arguments.insert(arguments.begin(), {launcher.string(), report.string()});
    EXPECT_EQ(test::run_through_hand_over(arguments), 0);
    return lines_of(test::read_bytes(report));
  }
  std::vector<std::string> run_update(const std::string& key_hex) {
    // Leaves only this run's requests for asked_after_the_offer.
    served.server.clear_requests();
    return run({served.server.base_url(), key_hex});
  }
  // The paths asked of the server, in order, from the statement on.
  std::vector<std::string> asked_after_the_offer() const {
    std::vector<std::string> asked;
    // Searching backwards from position 0 tests only the beginning of the target. What is left
    // after the path is the suffix: .statement, .statement.sig, or an empty string for the
    // archive.
    for (const auto& r : served.server.requests())
      if (r.target.rfind("/" + archive_path, 0) == 0) asked.push_back(r.target.substr(archive_path.size() + 1));
    return asked;
  }
  // The old build reported that it goes on, and nothing of the update is left.
  void expect_old_build_goes_on(const std::vector<std::string>& lines) {
    // A failed ASSERT leaves only this function; the calling test carries on with its own checks.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "offered: 发现Brisklet新版本5.23");
    EXPECT_EQ(lines[1].rfind("old build goes on: ", 0), 0u) << lines[1];
    expect_old_build_in_place();
  }
  void expect_old_build_in_place() {
    // Compares every byte, so a launcher that was half replaced or not put back properly shows up.
    EXPECT_EQ(test::read_bytes(launcher), old_build);
    // A launcher put back without its execute bit would have the right bytes and still not start.
    // Where files have no such bits there is nothing to check.
    if (test::keeps_mode_bits()) {
      EXPECT_TRUE((std::filesystem::status(launcher).permissions() & std::filesystem::perms::owner_exec) !=
                  std::filesystem::perms::none);
    }
  }
  // What the run directory holds: the launcher as installed, and `others`.
  std::set<std::string> installed_and(std::set<std::string> others) const {
    // Works on a copy of the names, so each test lists only what it expects beyond the installed
    // files.
    others.insert(launcher_name);
    for (const Path& library : launcher_libraries()) others.insert(utf8_of_path(library.filename()));
    return others;
  }
  // The line the next build writes on starting. It names the working directory and every argument,
  // so one comparison shows that both were passed on unchanged.
  std::string started_with(const std::vector<std::string>& arguments) const {
    std::string line =
        "next build in " + run_dir.path().string() + " with " + launcher.string() + " " + report.string();
    for (const std::string& a : arguments) line += " " + a;
    return line;
  }

  test::SigningKey key;
  test::ServedFolder served;
  test::TempRunDir run_dir;
  const std::string launcher_name = "brisklet" PROGRAM_SUFFIX;
  // Built from run_dir and launcher_name, which must stay declared above it, because members are
  // initialised in the order of their declaration. The same holds for the report and served.
  const Path launcher = run_dir.path() / launcher_name;
  // Lies in the served folder, outside the run directory, so it never appears among the files a
  // run leaves there.
  const Path report = served.folder.path() / "report.txt";
  const std::string old_build = test::read_bytes(UPDATE_LAUNCHER);
  const std::string next_build = test::read_bytes(NEXT_BUILD_FILE);
  // If it ever ran, it would leave a file named taken in its working directory.
  const std::string script = "#!/bin/sh\necho taken over > taken\n";
};

TEST_F(SelfUpdateTest, ABuildItsSignedStatementVouchesForTakesOverWithTheSameArgumentsInTheRunDirectory) {
  // The build is called update.exe in the archive on every system, Linux included.
  const std::string archive = test::zip_bytes({{"update.exe", next_build}, {"notes.txt", "what is new"}});
  publish_release(archive);
  served.add(archive_path + ".sig", key.sign(archive));  // a signature over the archive alone is not asked for
  const std::vector<std::string> lines = run_update(key.public_hex());
  // Two lines in all: the old build's offer and the new build's start. An old build that went on
  // would have reported that instead.
  EXPECT_EQ(lines, (std::vector<std::string>{"offered: 发现Brisklet新版本5.23",
                                             started_with({served.server.base_url(), key.public_hex()})}));
  EXPECT_EQ(test::read_bytes(launcher), next_build);
  // Everything else in the archive stays in the run directory. update.exe is not expected, because
  // it has become the launcher.
  std::set<std::string> left = installed_and({"mctemp", "notes.txt"});
  if (test::keeps_replaced_build()) {
    left.insert(launcher_name + ".old");
    EXPECT_EQ(test::read_bytes(run_dir.path() / (launcher_name + ".old")), old_build);
  }
  EXPECT_EQ(contents(run_dir.path()), left);
  // The archive is asked for last, after the statement and its signature.
  EXPECT_EQ(asked_after_the_offer(), (std::vector<std::string>{".statement", ".statement.sig", ""}));
}

// The build a hand-over left beside the new one goes at the next start,
// here of the test's launcher put back in its place.
TEST_F(SelfUpdateTest, TheNextStartRemovesTheBuildAHandOverLeft) {
  if (!test::keeps_replaced_build()) GTEST_SKIP() << "a hand-over here leaves no build behind";
  publish_release(test::zip_bytes({{"update.exe", next_build}}));
  // Run only for what it leaves behind; the test above covers its report.
  run_update(key.public_hex());
  const Path replaced = run_dir.path() / (launcher_name + ".old");
  ASSERT_TRUE(std::filesystem::exists(replaced));
  // The new build now has the launcher's name, so the copy has to overwrite it. Only the test's
  // launcher knows the "hand over" argument used next.
  std::filesystem::copy_file(UPDATE_LAUNCHER, launcher, std::filesystem::copy_options::overwrite_existing);
  const std::vector<std::string> lines = run({"hand over", (served.folder.path() / "missing").string()});
  // One line, since a run in this form makes no offer.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("old build goes on: ", 0), 0u) << lines[0];  // no update.exe to hand over to
  EXPECT_FALSE(std::filesystem::exists(replaced));
}

// Releases made before statements named a system were all Linux builds.
TEST_F(SelfUpdateTest, AStatementOfTheFirstFormIsTakenOnLinuxAlone) {
  const std::string archive = test::zip_bytes({{"update.exe", next_build}});
  const std::string statement = test::linux_only_statement("5.23", test::machine_name(), test::sha256_of(archive));
  publish(archive, statement, key.sign(statement));
  const std::vector<std::string> lines = run_update(key.public_hex());
  // Comparing with a std::string compares the characters, even if the other side is a plain
  // pointer.
  if (test::vendor_os_name() == std::string("linux")) {
    EXPECT_EQ(lines, (std::vector<std::string>{"offered: 发现Brisklet新版本5.23",
                                               started_with({served.server.base_url(), key.public_hex()})}));
    EXPECT_EQ(test::read_bytes(launcher), next_build);
  } else {
    // Elsewhere the same correctly signed statement counts as one for another system.
    expect_old_build_goes_on(lines);
  }
}

TEST_F(SelfUpdateTest, ABuildItsStatementDoesNotVouchForIsNeitherUnpackedNorRun) {
  test::SigningKey other;
  // Holds a second file, which would show in the run directory if the archive were unpacked
  // despite a refusal.
  const std::string archive = test::zip_bytes({{"update.exe", next_build}, {"libgame.so", "a library"}});
  const std::string machine = test::machine_name(), sha = test::sha256_of(archive);
  const std::string good = statement_for(archive);
  std::string tampered = archive;
  // Keeps the length and changes one bit, so only the digest can tell the two archives apart.
  tampered[archive.size() / 2] ^= 0x20;
  const std::string script_archive = test::zip_bytes({{"update.exe", script}});
  struct Case {
    std::string name, archive, statement, signature;
    bool fetched;  // false where the statement alone decides
  };
  auto signed_case = [&](std::string name, std::string archive, std::string statement, bool fetched) {
    // Has to come before the Case is built, because the statement is moved away there.
    const std::string signature = key.sign(statement);
    return Case{std::move(name), std::move(archive), std::move(statement), signature, fetched};
  };
  // The first group falls on the statement: wrong version, machine, system or form, or no valid
  // signature over exactly these bytes. A signature by the right key over a statement for 5.24
  // does not help one for 5.23. The second group has a sound statement, so the archive is fetched
  // and then refused by its digest. The last case passes the digest as well and is refused only
  // because its update.exe is a script.
  const Case cases[] = {
      signed_case("older version", archive, test::update_statement("5.21", machine, sha), false),
      signed_case("same version", archive, test::update_statement("5.22", machine, sha), false),
      signed_case("other machine", archive,
                  test::update_statement("5.23", machine == "aarch64" ? "x86_64" : "aarch64", sha), false),
      signed_case("other system", archive,
                  test::update_statement("5.23", machine, sha,
                                         test::vendor_os_name() == std::string("windows") ? "linux" : "windows"),
                  false),
      signed_case("malformed statement", archive, "version=5.23\nmachine=" + machine + "\nsha256=" + sha + "\n", false),
      {"signed with another key", archive, good, other.sign(good), false},
      {"the signature of another statement", archive, good, key.sign(test::update_statement("5.24", machine, sha)),
       false},
      {"statement without its signature", archive, good, "", false},
      {"signature without its statement", archive, "", key.sign(good), false},
      signed_case("wrong SHA-256", archive, test::update_statement("5.23", machine, test::sha256_of("other")), true),
      signed_case("tampered archive", tampered, good, true),
      signed_case("archive cut short", archive.substr(0, archive.size() - 200), good, true),
      signed_case("vouched for, but a script", script_archive, statement_for(script_archive), true),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Otherwise the folder left by a case that fetched would be counted against one that must not
    // fetch.
    std::filesystem::remove_all(run_dir.path() / "mctemp");
    publish(c.archive, c.statement, c.signature);
    expect_old_build_goes_on(run_update(key.public_hex()));
    const std::vector<std::string> asked = asked_after_the_offer();
    // The empty suffix is the archive, so this tells whether it was asked for at all.
    EXPECT_EQ(std::find(asked.begin(), asked.end(), "") != asked.end(), c.fetched);
    // The temporary folder appears only once an archive is fetched, and it is left empty.
    const std::set<std::string> left = c.fetched ? installed_and({"mctemp"}) : installed_and({});
    EXPECT_EQ(contents(run_dir.path()), left);
  }
}

TEST_F(SelfUpdateTest, TheArchiveBytesCheckedAreTheBytesUnpackedWhateverHappensToTheFileAfterwards) {
  // The two archives differ only in notes.txt, so that file tells which of them was unpacked while
  // the new build starts either way.
  const std::string checked = test::zip_bytes({{"update.exe", next_build}, {"notes.txt", "vouched for"}});
  const std::string other = test::zip_bytes({{"update.exe", next_build}, {"notes.txt", "never vouched for"}});
  publish_release(checked);
  // The watch below is set on this folder, so it has to exist before the launcher makes it.
  std::filesystem::create_directories(temp_dir());
  // Once the archive has been read for its check, any later open finds other bytes in the file.
  int archive_opens = 0;
  test::HeldOpens watch(temp_dir(), [&](const std::string& bytes) -> std::optional<std::string> {
    // Other contents pass untouched and uncounted, because || stops at the first condition. The
    // first opening that finds the complete archive passes too and makes the count 1; every later
    // one gets the other archive. A launcher that opened the file again to unpack it would
    // therefore unpack bytes it had not checked.
    if (bytes != checked || ++archive_opens == 1) return std::nullopt;
    return other;
  });
  if (!watch.holding()) GTEST_SKIP() << "no process of this user may hold another's opening of a file here";
  const std::vector<std::string> lines = run_update(key.public_hex());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], started_with({served.server.base_url(), key.public_hex()}));
  EXPECT_EQ(test::read_bytes(run_dir.path() / "notes.txt"), "vouched for");
}

TEST_F(SelfUpdateTest, AnArchiveWithoutUpdateExeLeavesItsFilesAndStartsNothing) {
  // A valid build, so being run would not be prevented by the check of the executable.
  test::write_bytes(run_dir.path() / "update.exe", next_build);  // from elsewhere: it must not be run
  publish_release(test::zip_bytes({{"notes.txt", "what is new"}}));
  expect_old_build_goes_on(run_update(key.public_hex()));
  // The planted update.exe is gone as well, while the file from the archive stays.
  EXPECT_EQ(contents(run_dir.path()), installed_and({"mctemp", "notes.txt"}));
}

TEST_F(SelfUpdateTest, WhenTheNewBuildCannotTakeThePlaceOfTheOldTheOldGoesOn) {
  publish_release(test::zip_bytes({{"update.exe", next_build}}));
  // Declared outside the braces because it is checked after the launcher has been released again.
  std::vector<std::string> lines;
  {
    const test::UnreplaceableFile held(launcher);
    if (!held.held()) GTEST_SKIP() << "this file system or user cannot hold a file unreplaceable";
    lines = run_update(key.public_hex());
  }
  expect_old_build_goes_on(lines);
  // The new build that could not be put in place is not left lying about either.
  EXPECT_EQ(contents(run_dir.path()), installed_and({"mctemp"}));
}

TEST_F(SelfUpdateTest, WhenTheNewBuildCannotStartTheOldIsPutBack) {
  publish_release(test::zip_bytes({{"update.exe", test::not_startable(next_build)}}));
  expect_old_build_goes_on(run_update(key.public_hex()));
  // No .old file is expected here on any system: the build set aside has its own name back.
  EXPECT_EQ(contents(run_dir.path()), installed_and({"mctemp"}));
}

TEST_F(SelfUpdateTest, TheHandOverStartsWhatItOpenedAndCheckedWhateverIsPutUnderItsNameAfterwards) {
  struct Case {
    std::string name, opened, put_in_its_place;
    bool starts;
  };
  // The two rows are mirror images, so what was opened decides the outcome and what lies under the
  // name later does not.
  const Case cases[] = {
      {"the new build opened, a script put in its place", next_build, script, true},
      {"a script opened, the new build put in its place", script, next_build, false},
  };
  // Outside the run directory; its path is passed to the launcher as the second argument.
  const Path other_file = served.folder.path() / "other";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case ends with the new build in the launcher's place, so each case starts by
    // putting the old one back.
    std::filesystem::copy_file(UPDATE_LAUNCHER, launcher, std::filesystem::copy_options::overwrite_existing);
    test::write_bytes(run_dir.path() / "update.exe", c.opened);
    test::write_bytes(other_file, c.put_in_its_place);
    const std::vector<std::string> lines = run({"hand over", other_file.string()});
    ASSERT_EQ(lines.size(), 1u);
    if (c.starts) {
      EXPECT_EQ(lines[0], started_with({"hand over", other_file.string()}));
      EXPECT_EQ(test::read_bytes(launcher), next_build);
    } else {
      EXPECT_EQ(lines[0].rfind("old build goes on: ", 0), 0u) << lines[0];
      expect_old_build_in_place();
    }
    // The script takes part in both cases, once as the replacement and once as the file opened,
    // and must run in neither.
    EXPECT_FALSE(std::filesystem::exists(run_dir.path() / "taken"));
  }
}
