/*
 * Runs TransferToFile against a test server and checks both the returned result and what is left
 * on disk. The fixture serves a random payload as game.jar and gives each test a target folder of
 * its own. Query parameters such as cut, endless or slow make the server misbehave for that one
 * request. The tests then list the target folder, so a leftover temporary file shows up as well as
 * a wrong target.
 */
#include "downloads/transfer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "net_test_support.h"

using namespace brisklet;

namespace {

class TransferTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no transfer runs against a server
  // that did not start.
  void SetUp() override {
    served.add("game.jar", payload);
    ASSERT_NE(served.server.start(), 0);
  }
  // Files in the target's folder, so a test sees any temporary file left behind.
  std::vector<std::string> files_in(const Path& folder) {
    std::vector<std::string> names;
    // The iteration order is unspecified, so comparing the result with a fixed list only works for
    // at most one name.
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
  }

  const std::string payload = test::random_bytes(3000000);
  test::ServedFolder served;
  test::TempRunDir target_dir;
};

struct Report {
  int32_t total, received, elapsed;
};

}  // namespace

TEST_F(TransferTest, AWholeFileArrivesWithItsProgress) {
  std::vector<Report> reports;
  const Path target = target_dir.path() / "game.jar";
  auto result = TransferToFile(served.url("/game.jar"), target, [&](int32_t t, int32_t r, int32_t e) {
    reports.push_back({t, r, e});
  });
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(test::read_bytes(target), payload);
  // Fatal, because back() on an empty vector is undefined.
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().total, 3000000);
  EXPECT_EQ(reports.back().received, 3000000);
  // The first report is measured from zero. With steps of at most 16384 bytes, 3000000 bytes take
  // at least 184 reports.
  for (size_t i = 0; i < reports.size(); ++i) {
    EXPECT_GT(reports[i].elapsed, 0);
    EXPECT_LE(reports[i].received - (i ? reports[i - 1].received : 0), 16384);  // 16 KB chunks
  }
  auto request = served.server.requests().back();
  EXPECT_EQ(request.count("Accept-Encoding"), 0);
  EXPECT_EQ(request.header("Accept"), "*/*");
  EXPECT_EQ(request.header("Pragma"), "no-cache");
  EXPECT_EQ(request.header("User-Agent"),
            "Mozilla/4.0(compatible; MSIE 6.0; Windows NT 5.0; MyIE2; .NET CLR 1.1.4322)");
  EXPECT_EQ(files_in(target_dir.path()), std::vector<std::string>{"game.jar"});
}

TEST_F(TransferTest, NoAnnouncedLengthIsFineWhenTheBodyEnds) {
  // Starts at -1 so that a callback that never ran cannot pass for a reported total of 0.
  int32_t last_total = -1;
  const Path target = target_dir.path() / "chunked.jar";
  auto result =
      TransferToFile(served.url("/game.jar?nolength=1"), target, [&](int32_t t, int32_t, int32_t) { last_total = t; });
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(last_total, 0);
  EXPECT_EQ(test::read_bytes(target), payload);
}

TEST_F(TransferTest, FailuresLeaveNoFileAtTheTarget) {
  struct Case {
    std::string url;
    const char* what;
  };
  const Case cases[] = {
      {served.url("/game.jar?status=500"), "error status"},
      {served.url("/missing.jar"), "not found"},
      {served.url("/game.jar?cut=100000"), "cut off"},
      {"http://127.0.0.1:" + std::to_string(test::closed_port()) + "/game.jar", "refused"},
  };
  const Path target = target_dir.path() / "game.jar";
  for (const Case& c : cases) {
    // Written anew for each case: a failed transfer must also remove the file that was there
    // before, so the folder ends up empty.
    test::write_bytes(target, "an older file");
    auto result = TransferToFile(c.url, target);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_FALSE(result.error.empty()) << c.what;
    EXPECT_TRUE(files_in(target_dir.path()).empty()) << c.what;
  }
  // A missing parent folder is an error and must not be created on the way.
  EXPECT_FALSE(TransferToFile(served.url("/game.jar"), target_dir.path() / "no/such/folder/x.jar").ok);
  EXPECT_FALSE(std::filesystem::exists(target_dir.path() / "no"));
}

TEST_F(TransferTest, EndlessOversizedAndTricklingBodiesAreStopped) {
  served.add("short.txt", "twenty bytes of text");
  struct Case {
    std::string url;
    RequestLimits limits;
    const char* error;
  };
  const Case cases[] = {
      {served.url("/game.jar?endless=1"), {1 * mib, 0, 0, 0}, "文件大小超出预期"},
      {served.url("/game.jar"), {1 * mib, 0, 0, 0}, "文件大小超出预期"},  // announced as larger
      {served.url("/game.jar?nolength=1"), {1 * mib, 0, 0, 0}, "文件大小超出预期"},
      {served.url("/short.txt?trickle=1"), {0, 0, 100, 1000}, "下载速度过慢"},  // 20 seconds if sent whole
  };
  const Path target = target_dir.path() / "game.jar";
  for (const Case& c : cases) {
    test::write_bytes(target, "an older file");
    auto result = TransferToFile(c.url, target, {}, nullptr, c.limits);
    EXPECT_FALSE(result.ok) << c.url;
    // The exact text shows which limit stopped the transfer; a failure for another reason would
    // not count.
    EXPECT_EQ(result.error, c.error) << c.url;
    EXPECT_TRUE(files_in(target_dir.path()).empty()) << c.url;
  }
  // The body is exactly 20 bytes, so a size equal to the limit is accepted. The last two limits
  // are those of the trickling case, which a promptly sent body must pass.
  EXPECT_TRUE(TransferToFile(served.url("/short.txt"), target, {}, nullptr, {20, 0, 100, 1000}).ok);
}

TEST_F(TransferTest, LongNamesFitAndPlantedLinksGetNothing) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  std::string name;
  // 81 characters of 3 bytes plus 4 for the extension make 247. Where names may have 255 bytes, a
  // temporary name that adds more than 8 to the target's would not fit.
  for (int i = 0; i < 81; ++i) name += "字";
  name += ".jar";  // 247 bytes
  ASSERT_TRUE(TransferToFile(served.url("/game.jar"), target_dir.path() / name).ok);
  EXPECT_EQ(test::read_bytes(target_dir.path() / name), payload);

  // Links where a name made of the target's, the process id and a counter
  // would put the temporary file.
  const Path victim = target_dir.path() / "victim";
  test::write_bytes(victim, "untouched");
  // Opening such a link for writing would follow it and overwrite the victim, which the comparison
  // below would show.
  for (int n = 0; n < 64; ++n)
    std::filesystem::create_symlink(
        victim, target_dir.path() / (".game.jar." + std::to_string(::getpid()) + "." + std::to_string(n) + ".part"));
  ASSERT_TRUE(TransferToFile(served.url("/game.jar"), target_dir.path() / "game.jar").ok);
  EXPECT_EQ(test::read_bytes(victim), "untouched");
  EXPECT_EQ(test::read_bytes(target_dir.path() / "game.jar"), payload);
}

TEST_F(TransferTest, CancelStopsTheTransfer) {
  std::atomic<bool> cancel{false};
  const Path target = target_dir.path() / "game.jar";
  // With full chunks of 16384 bytes the fourth report sets the flag: 49152 is not above 50000,
  // 65536 is. Most of the payload is still to come then.
  auto result = TransferToFile(
      served.url("/game.jar?slow=20"), target, [&](int32_t, int32_t received, int32_t) { cancel = received > 50000; },
      &cancel);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(files_in(target_dir.path()).empty());
}
