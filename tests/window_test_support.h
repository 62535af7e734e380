#pragma once
// What window tests share: a player who answers windows that wait for one.
#include <string>
#include <vector>

#include "downloads/download_window.h"
#include "toolkit/test_driver.h"
#include "ui_timer.h"

namespace brisklet::test {

// While it lives, closes every Download window that says its download failed
// or its file failed the check (the window then waits for the player), and
// notes what each said.
class FailedDownloadCloser {
 public:
  FailedDownloadCloser()
      : timer_(10, [this] {
          for (tk::WindowId w : tk::driver::open_windows())
            for (const char* failure : {"下载失败", check_failed_text})
              if (tk::ControlId close = tk::driver::find_control(w, "关闭");
                  close && tk::driver::find_control(w, failure)) {
                said_.push_back(failure);
                tk::driver::click(close);
              }
        }) {}
  int closed() const { return int(said_.size()); }
  const std::vector<std::string>& said() const { return said_; }

 private:
  std::vector<std::string> said_;  // before the timer, which writes it
  UiTimer timer_;
};

}  // namespace brisklet::test
