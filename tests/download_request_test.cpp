#include "downloads/download_request.h"

#include <gtest/gtest.h>

#include "net_test_support.h"

using namespace brisklet;

namespace {

class DownloadRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    served.add("dir/small.bin", "small");
    ASSERT_NE(served.server.start(), 0);
  }
  test::ServedFolder served;
  test::TempRunDir run_dir;
};

}  // namespace

TEST_F(DownloadRequestTest, TheTempFolderIsMadeItsLeftoverGoesAndBackslashesBecomeSlashes) {
  const Path target = run_dir.path() / "small.bin";
  TransferRequested({"x", served.url("/dir\\small.bin"), target}, {});
  EXPECT_EQ(served.server.requests().back().target, "/dir/small.bin");
  EXPECT_EQ(test::read_bytes(target), "small");
  EXPECT_TRUE(std::filesystem::is_directory(temp_dir()));

  test::write_bytes(temp_download_file(), "left from an earlier run");
  const TransferResult failed = TransferRequested({"x", served.url("/missing"), target}, {});
  EXPECT_FALSE(failed.ok);
  EXPECT_FALSE(std::filesystem::exists(temp_download_file()));
}

TEST_F(DownloadRequestTest, AFilePassesOnlyWhenCompleteAndAcceptedByItsCheck) {
  const Path target = run_dir.path() / "small.bin";
  test::write_bytes(target, "small");
  const auto accepts = [](const Path&) { return true; };
  const auto refuses = [](const Path&) { return false; };
  struct Case {
    bool transferred;
    std::function<bool(const Path&)> check;
    bool passes;
  } cases[] = {{true, {}, true}, {true, accepts, true}, {true, refuses, false}, {false, {}, false},
               {false, accepts, false}};
  for (const Case& c : cases) {
    TransferResult result;
    result.ok = c.transferred;
    EXPECT_EQ(PassesRequest({"x", "", target, c.check}, result), c.passes) << c.transferred;
  }
}
