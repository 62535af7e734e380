#include "downloads/download_window.h"

#include <chrono>
#include <mutex>

#include "base/event_pump.h"
#include "downloads/download_progress.h"
#include "toolkit/toolkit.h"

namespace brisklet {
namespace {

// One Download window at a time, process-wide.
std::timed_mutex window_in_use;

constexpr int32_t frame_ms = 16;  // a frame of a 60 Hz screen

struct DownloadWindow {
  tk::WindowId window = 0;
  tk::ControlId bar = 0, file_label = 0, size = 0, speed = 0, manual_link = 0;
};

DownloadWindow build(const DownloadRequest& request) {
  DownloadWindow d;
  d.window = tk::create_window(0, "更新资源", 300, 150);
  tk::attach_frame(d.window, tk::builtin_picture("dialog_background.jpg"), tk::rgb(128, 128, 128), 0);
  const tk::Style text{tk::rgb(0, 0, 0), "微软雅黑", 12};
  d.bar = tk::add_progress_bar(d.window, {20, 100, 260, 30});
  d.file_label = tk::add_label(d.window, {25, 15, 150, 25}, "文件名:", text);
  d.size = tk::add_label(d.window, {25, 40, 150, 25}, "文件大小:", text);
  d.speed = tk::add_label(d.window, {25, 70, 150, 25}, "下载速度", text);
  d.manual_link =
      tk::add_link(d.window, {200, 40, 100, 25}, "手动下载", request.url, {tk::rgb(0, 0, 255), "微软雅黑", 12});
  tk::show_window(d.window, 7);
  tk::set_close_animation(d.window, 7);
  return d;
}

// One progress report. received is -1 before the first.
struct Figures {
  int32_t total = -1, received = -1, elapsed_ms = -1;
};

// Writes the controls whose text or position the figures change.
void show_progress(const DownloadWindow& d, Figures& shown, const Figures& now) {
  if (now.total != shown.total) {
    if (now.total == 0) tk::set_busy(d.bar, true);
    tk::set_text(d.size, size_label(now.total));
  }
  const int percent = progress_percent(now.total, now.received);
  if (now.total > 0 && percent != progress_percent(shown.total, shown.received)) tk::set_position(d.bar, percent);
  if (now.received != shown.received || now.elapsed_ms != shown.elapsed_ms)
    tk::set_text(d.speed, speed_label(now.received, now.elapsed_ms));
  shown = now;
}

void show_failure(const DownloadWindow& d, const char* text) {
  tk::set_busy(d.bar, false);
  tk::set_text(d.speed, text);
  tk::ControlId close = tk::add_button(d.window, {205, 66, 75, 28}, "关闭");
  tk::set_click_handler(d.window, [close](tk::WindowId w, tk::ControlId c, tk::ControlKind) {
    if (c == close) tk::close_window(w);
  });
}

// Waits for the window of another thread to go, keeping ours responsive.
std::unique_lock<std::timed_mutex> take_window() {
  std::unique_lock lock(window_in_use, std::defer_lock);
  while (!lock.try_lock_for(std::chrono::milliseconds(20))) pump_events();
  return lock;
}

}  // namespace

TransferResult RunDownloadWindow(const DownloadRequest& request) {
  auto in_use = take_window();
  const DownloadWindow d = build(request);

  tk::set_text(d.file_label, "更新文件:" + request.name);

  // Reports come every 16 KB, hundreds of them a frame, and writing a control
  // costs more than receiving a chunk (the bar repaints at once). The window
  // shows the latest figures once a frame, as often as a screen shows them,
  // and the last report's at the end. On a fast line libcurl hands over
  // megabytes between two waits for data, so the windows get their turn here
  // too, once a frame, rather than only when the line goes quiet.
  Figures latest, shown;
  TransferResult result = TransferRequested(request, [&](int32_t total, int32_t received, int32_t elapsed) {
    latest = {total, received, elapsed};
    if (shown.received >= 0 && elapsed - shown.elapsed_ms < frame_ms) return;
    show_progress(d, shown, latest);
    pump_events();
  });
  if (latest.received >= 0) show_progress(d, shown, latest);

  if (PassesRequest(request, result)) {
    tk::set_busy(d.bar, false);
    tk::set_position(d.bar, 100);
    tk::close_window(d.window);
  } else {
    show_failure(d, result.ok ? check_failed_text : "下载失败");
    result.ok = false;
  }
  tk::run_window(d.window);
  return result;
}

}  // namespace brisklet
