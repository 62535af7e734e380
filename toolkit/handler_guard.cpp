/*
 * Calls a handler and turns an exception into an error box.
 */
#include "toolkit/handler_guard.h"

#include <exception>
#include <string>

namespace tk {

void run_handler(WindowId window, const std::function<void()>& handler) {
  std::string what;
  try {
    handler();
    return;
  } catch (const std::exception& e) {
    // Copied, since the exception ends with its catch block.
    what = e.what();
  } catch (...) {
    what = "未知错误";
  }
  message_box({window, "出现意外错误,此次操作没有完成。\r\n" + what, "错误", Buttons::ok, {}, 1, Icon::error});
}

}  // namespace tk
