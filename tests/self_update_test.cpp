#include "updates/self_update.h"

#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>

#include <cstring>
#include <set>

#include "net_test_support.h"
#include "update_test_support.h"
#include "updates/hand_over.h"
#include "updates/update_signature.h"

using namespace brisklet;

namespace {

const std::string archive_path = "update/briskletnew/Brisklet-5.23.zip";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// Every file and folder below `folder`, by relative name.
std::set<std::string> contents(const Path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    names.insert(entry.path().lexically_relative(folder).string());
  return names;
}

// Starts the program and waits for it to end; its exit status.
int run_process(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// The program with the path of its loader spoilt: a true executable for this
// machine that the system cannot start.
std::string without_loader(std::string program) {
  Elf64_Ehdr header;
  std::memcpy(&header, program.data(), sizeof header);
  for (int i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment;
    std::memcpy(&segment, program.data() + header.e_phoff + i * header.e_phentsize, sizeof segment);
    if (segment.p_type == PT_INTERP) program[segment.p_offset + 1] = 'X';
  }
  return program;
}

}  // namespace

// --- The version answer -------------------------------------------------

class UpdateOfferTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
    served.add("update/briskletnew/checkversion", c.answer);
    auto offer = find_update_offer(addresses, built_in_version);
    ASSERT_EQ(offer.has_value(), c.offered);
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
  EXPECT_EQ(update_offer_text(offer->latest), "发现Brisklet新版本5.3");
  EXPECT_EQ(offer->archive_url, "http://mirror/b.zip");

  // The ping comes first; every request is a plain GET of the address as written.
  std::vector<std::string> asked;
  for (const auto& r : served.server.requests()) {
    asked.push_back(r.method + " " + r.target);
    EXPECT_EQ(r.body, "");
  }
  EXPECT_EQ(asked,
            (std::vector<std::string>{"GET /update//briskletnew/count.php", "GET /update//briskletnew/checkversion",
                                      "GET /mirror/svn/trunk/checkversion"}));

  std::filesystem::remove(served.folder.path() / "mirror/svn/trunk/checkversion");
  EXPECT_FALSE(find_update_offer(addresses, built_in_version));
}

// --- Signatures and executables -----------------------------------------

TEST(UpdateSignatureTest, OnlyTheRightKeysSignatureOfTheseBytesHolds) {
  test::SigningKey key, other;
  const std::string message = test::random_bytes(5000);
  const std::string signature = key.sign(message);
  std::string changed = message;
  changed[4321] ^= 1;
  std::string upper_hex = key.public_hex();
  for (char& c : upper_hex) c = char(std::toupper(c));
  EXPECT_TRUE(verify_ed25519(message, signature, key.public_hex()));
  EXPECT_TRUE(verify_ed25519(message, signature, upper_hex));
  EXPECT_FALSE(verify_ed25519(changed, signature, key.public_hex()));
  EXPECT_FALSE(verify_ed25519(message, other.sign(message), key.public_hex()));
  EXPECT_FALSE(verify_ed25519(message, signature.substr(0, 63), key.public_hex()));
  EXPECT_FALSE(verify_ed25519(message, "", key.public_hex()));
  EXPECT_FALSE(verify_ed25519(message, signature, ""));
  EXPECT_FALSE(verify_ed25519(message, signature, key.public_hex().substr(2)));
  EXPECT_FALSE(verify_ed25519(message, signature, "zz" + key.public_hex().substr(2)));
}

TEST(HandOverTest, OnlyAnExecutableForThisMachineIsAccepted) {
  test::TempRunDir dir;
  const std::string program = test::read_bytes(NEXT_BUILD_FILE);
  auto with_byte = [&](size_t at, char value) {
    std::string changed = program;
    changed[at] = value;
    return changed;
  };
  const std::pair<std::string, std::string> cases[] = {
      {"program", program},
      {"other machine", with_byte(EI_NIDENT + 2, char(EM_PPC))},
      {"other word size", with_byte(EI_CLASS, char(sizeof(void*) == 8 ? ELFCLASS32 : ELFCLASS64))},
      {"relocatable object", with_byte(EI_NIDENT, char(ET_REL))},
      {"script", "#!/bin/sh\necho new build\n"},
      {"cut header", program.substr(0, 18)},
  };
  for (const auto& [name, bytes] : cases) {
    test::write_bytes(dir.path() / name, bytes);
    EXPECT_EQ(is_executable_for_this_machine(dir.path() / name), name == "program") << name;
  }
  EXPECT_FALSE(is_executable_for_this_machine(dir.path() / "missing"));
}

// --- The whole update, in a launcher process of the test's own ----------

// A copy of the test's small launcher in a run directory of its own, and an
// update server that offers version 5.23.
class SelfUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(served.server.start(), 0);
    std::filesystem::copy_file(UPDATE_LAUNCHER, launcher);
    offer_archive_at(served.url("/" + archive_path));
  }
  void offer_archive_at(const std::string& url) {
    served.add("update/briskletnew/checkversion", "latestversion5.23|" + url);
  }
  // The archive, and its signature unless that is empty.
  void publish(const std::string& archive, const std::string& signature) {
    served.add(archive_path, archive);
    std::filesystem::remove(served.folder.path() / (archive_path + ".sig"));
    if (!signature.empty()) served.add(archive_path + ".sig", signature);
  }
  // Runs the old build to its end; what it, and any build that took over, reported.
  std::vector<std::string> run_update(const std::string& key_hex) {
    std::filesystem::remove(report);
    EXPECT_EQ(run_process({launcher.string(), report.string(), served.server.base_url(), key_hex}), 0);
    return lines_of(test::read_bytes(report));
  }
  // The old build reported that it goes on, and nothing of the update is left.
  void expect_old_build_goes_on(const std::vector<std::string>& lines) {
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "offered: 发现Brisklet新版本5.23");
    EXPECT_EQ(lines[1].rfind("old build goes on: ", 0), 0u) << lines[1];

    EXPECT_EQ(test::read_bytes(launcher), old_build);
    EXPECT_TRUE((std::filesystem::status(launcher).permissions() & std::filesystem::perms::owner_exec) !=
                std::filesystem::perms::none);
  }

  test::SigningKey key;
  test::ServedFolder served;
  test::TempRunDir run_dir;
  const Path launcher = run_dir.path() / "brisklet";
  const Path report = served.folder.path() / "report.txt";
  const std::string old_build = test::read_bytes(UPDATE_LAUNCHER);
  const std::string next_build = test::read_bytes(NEXT_BUILD_FILE);
};

TEST_F(SelfUpdateTest, ASignedBuildTakesOverWithTheSameArgumentsInTheRunDirectory) {
  const std::string archive = test::zip_bytes({{"update.exe", next_build}, {"notes.txt", "what is new"}});
  publish(archive, key.sign(archive));
  const std::vector<std::string> lines = run_update(key.public_hex());
  const std::string arguments =
      launcher.string() + " " + report.string() + " " + served.server.base_url() + " " + key.public_hex();
  EXPECT_EQ(lines, (std::vector<std::string>{"offered: 发现Brisklet新版本5.23",
                                             "next build in " + run_dir.path().string() + " with " + arguments}));
  EXPECT_EQ(test::read_bytes(launcher), next_build);
  EXPECT_EQ(contents(run_dir.path()), (std::set<std::string>{"brisklet", "mctemp", "notes.txt"}));
}

TEST_F(SelfUpdateTest, AnArchiveWithoutTheRightSignatureIsNeitherUnpackedNorRun) {
  test::SigningKey other;
  const std::string archive = test::zip_bytes({{"update.exe", next_build}, {"libgame.so", "a library"}});
  std::string tampered = archive;
  tampered[archive.size() / 2] ^= 0x20;
  const std::string script = test::zip_bytes({{"update.exe", "#!/bin/sh\necho taken over > taken\n"}});
  struct Case {
    std::string name, archive, signature, query;
  };
  const Case cases[] = {
      {"unsigned", archive, "", ""},
      {"tampered", tampered, key.sign(archive), ""},
      {"cut short", archive.substr(0, archive.size() - 200), key.sign(archive), ""},
      {"cut short in transfer", archive, key.sign(archive), "?cut=1000"},
      {"signed with another key", archive, other.sign(archive), ""},
      {"signed, but a script", script, key.sign(script), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    offer_archive_at(served.url("/" + archive_path + c.query));
    publish(c.archive, c.signature);
    expect_old_build_goes_on(run_update(key.public_hex()));
    EXPECT_EQ(contents(run_dir.path()), (std::set<std::string>{"brisklet", "mctemp"}));
  }
}

TEST_F(SelfUpdateTest, ASignedArchiveWithoutUpdateExeLeavesItsFilesAndStartsNothing) {
  test::write_bytes(run_dir.path() / "update.exe", next_build);  // from elsewhere: it must not be run
  const std::string archive = test::zip_bytes({{"notes.txt", "what is new"}});
  publish(archive, key.sign(archive));
  expect_old_build_goes_on(run_update(key.public_hex()));
  EXPECT_EQ(contents(run_dir.path()), (std::set<std::string>{"brisklet", "mctemp", "notes.txt"}));
}

TEST_F(SelfUpdateTest, WhenTheNewBuildCannotTakeThePlaceOfTheOldTheOldGoesOn) {
  const std::string archive = test::zip_bytes({{"update.exe", next_build}});
  publish(archive, key.sign(archive));
  // An immutable file cannot be renamed over, not even by root.
  const int fd = ::open(launcher.c_str(), O_RDONLY);
  int flags = 0;
  ioctl(fd, FS_IOC_GETFLAGS, &flags);
  flags |= FS_IMMUTABLE_FL;
  if (ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) {
    ::close(fd);
    GTEST_SKIP() << "this file system or user cannot make a file immutable";
  }
  const std::vector<std::string> lines = run_update(key.public_hex());
  flags &= ~FS_IMMUTABLE_FL;
  ioctl(fd, FS_IOC_SETFLAGS, &flags);
  ::close(fd);
  expect_old_build_goes_on(lines);
  EXPECT_EQ(contents(run_dir.path()), (std::set<std::string>{"brisklet", "mctemp"}));
}

TEST_F(SelfUpdateTest, WhenTheNewBuildCannotStartTheOldIsPutBack) {
  const std::string archive = test::zip_bytes({{"update.exe", without_loader(next_build)}});
  publish(archive, key.sign(archive));
  expect_old_build_goes_on(run_update(key.public_hex()));
  EXPECT_EQ(contents(run_dir.path()), (std::set<std::string>{"brisklet", "mctemp"}));
}
