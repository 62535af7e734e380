#pragma once
// What window tests share: a player who answers windows that wait for one.
#include <QTimer>

#include "toolkit/test_driver.h"

namespace brisklet::test {

// While it lives, closes every Download window that says its download failed
// (the window then waits for the player), and counts them.
class FailedDownloadCloser {
 public:
  FailedDownloadCloser() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (tk::WindowId w : tk::driver::open_windows())
        if (tk::ControlId close = tk::driver::find_control(w, "关闭");
            close && tk::driver::find_control(w, "下载失败")) {
          ++closed_;
          tk::driver::click(close);
        }
    });
    timer_.start(10);
  }
  int closed() const { return closed_; }

 private:
  QTimer timer_;
  int closed_ = 0;
};

}  // namespace brisklet::test
