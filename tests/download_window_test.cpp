#include "downloads/download_window.h"

#include <gtest/gtest.h>

#include <thread>

#include "net_test_support.h"
#include "toolkit/test_driver.h"
#include "ui_timer.h"

using namespace brisklet;

namespace {

// The texts of a window's controls, keyed by their first text.
using Texts = std::vector<std::string>;

Texts texts_of(tk::WindowId w) {
  Texts texts;
  for (tk::ControlId c : tk::driver::controls(w)) texts.push_back(tk::text(c));
  return texts;
}

// Runs `action` on the UI thread once `ready` holds, checking every 10 ms.
void once(std::function<bool()> ready, std::function<void()> action) {
  test::run_later(10, [ready, action] {
    if (ready())
      action();
    else
      once(ready, action);
  });
}

class DownloadWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    served.add("game.jar", payload);
    served.add("dir/small.bin", test::random_bytes(300000, 2));
    ASSERT_NE(served.server.start(), 0);
  }
  void TearDown() override { tk::driver::reset(); }

  const std::string payload = test::random_bytes(3000000);
  test::ServedFolder served;
  test::TempRunDir run_dir;
};

}  // namespace

TEST_F(DownloadWindowTest, AWholeFileClosesTheWindowWithItsFinalFigures) {
  Texts at_close;
  int bar_at_close = -1;
  tk::driver::when_shown("更新资源", [&](tk::WindowId w) {
    tk::set_message_hook(w, [&](tk::WindowId window, tk::Message m) {
      if (m == tk::Message::close_requested) {
        at_close = texts_of(window);
        for (tk::ControlId c : tk::driver::controls(window))
          if (tk::driver::kind(c) == tk::ControlKind::progress_bar) bar_at_close = tk::position(c);
      }
      return false;
    });
  });
  auto result = RunDownloadWindow({"natives", served.url("/game.jar"), temp_download_file()});
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(test::read_bytes(temp_download_file()), payload);
  EXPECT_TRUE(tk::driver::open_windows().empty());
  ASSERT_FALSE(at_close.empty());
  EXPECT_NE(std::find(at_close.begin(), at_close.end(), "更新文件:natives"), at_close.end());
  EXPECT_NE(std::find(at_close.begin(), at_close.end(), "文件大小:2.86MB"), at_close.end());
  EXPECT_NE(std::find(at_close.begin(), at_close.end(), "手动下载"), at_close.end());
  EXPECT_EQ(bar_at_close, 100);
}

TEST_F(DownloadWindowTest, AFailedTransferSaysSoAndWaitsForThePlayer) {
  std::string speed_text;
  tk::driver::when_shown("更新资源", [&](tk::WindowId w) {
    once([w] { return tk::driver::find_control(w, "关闭") != 0; },
         [w, &speed_text] {
           speed_text = tk::driver::find_control(w, "下载失败") ? "下载失败" : "";
           tk::driver::click(tk::driver::find_control(w, "关闭"));
         });
  });
  test::write_bytes(temp_download_file(), "left over from an earlier transfer");
  auto result = RunDownloadWindow({"bgskin", served.url("/game.jar?status=500"), temp_download_file()});
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(speed_text, "下载失败");
  EXPECT_FALSE(std::filesystem::exists(temp_download_file()));
  EXPECT_TRUE(std::filesystem::is_directory(temp_dir()));
}

TEST_F(DownloadWindowTest, ACutTransferLeavesTheLastChunksProgressShown) {
  int bar = -1;
  tk::driver::when_shown("更新资源", [&](tk::WindowId w) {
    once([w] { return tk::driver::find_control(w, "关闭") != 0; },
         [w, &bar] {
           for (tk::ControlId c : tk::driver::controls(w))
             if (tk::driver::kind(c) == tk::ControlKind::progress_bar) bar = tk::position(c);
           tk::driver::click(tk::driver::find_control(w, "关闭"));
         });
  });
  // Many chunks arrive within one millisecond here; the window must still end
  // on the last one's figures: 1,500,000 of 3,000,000 bytes.
  auto result = RunDownloadWindow({"natives", served.url("/game.jar?cut=1500000"), temp_download_file()});
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.received, 1500000);
  EXPECT_EQ(bar, 50);
}

TEST_F(DownloadWindowTest, BackslashesBecomeSlashesButTheManualLinkKeepsThem) {
  const std::string written = served.url("/dir\\small.bin");
  std::string link;
  tk::driver::when_shown(
      "更新资源", [&](tk::WindowId w) { link = tk::driver::link_target(tk::driver::find_control(w, "手动下载")); });
  std::filesystem::create_directories(run_dir.path() / "out");
  auto result = RunDownloadWindow({"x", written, run_dir.path() / "out/small.bin"});
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(link, written);
  EXPECT_EQ(served.server.requests().back().target, "/dir/small.bin");
}

TEST_F(DownloadWindowTest, WindowsStayResponsiveAndASecondWindowWaits) {
  int ticks = 0;
  int most_open_at_once = 0;
  test::UiTimer timer(5, [&] {
    ++ticks;
    int open = 0;
    for (tk::WindowId w : tk::driver::open_windows()) open += tk::window_title(w) == "更新资源";
    most_open_at_once = std::max(most_open_at_once, open);
  });
  std::filesystem::create_directories(run_dir.path() / "out");
  TransferResult from_worker;
  std::atomic<bool> worker_done{false};
  std::thread worker([&] {
    from_worker = RunDownloadWindow({"worker", served.url("/dir/small.bin?slow=20"), run_dir.path() / "out/w.bin"});
    worker_done = true;
  });
  auto from_ui = RunDownloadWindow({"ui", served.url("/dir/small.bin?slow=20"), run_dir.path() / "out/u.bin"});
  while (!worker_done) tk::driver::process_events(10);
  worker.join();
  EXPECT_TRUE(from_ui.ok) << from_ui.error;
  EXPECT_TRUE(from_worker.ok) << from_worker.error;
  EXPECT_GT(ticks, 10);  // the timer kept firing while the UI thread transferred
  EXPECT_EQ(most_open_at_once, 1);
}
