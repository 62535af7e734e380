#pragma once
// The Download window "更新资源": one file fetched with its name, size, speed
// and progress shown. Runs modally on the calling thread (the UI thread or a
// worker); returns when the window is gone. A second request made while one
// window is open waits for it.
#include <functional>
#include <string>

#include "downloads/transfer.h"

namespace brisklet {

struct DownloadRequest {
  std::string name;  // shown as "更新文件:" + name
  std::string url;   // backslashes become slashes before the transfer
  Path target;       // absolute; its folder must exist
  // When given, judges the complete file while the window still shows it.
  std::function<bool(const Path& target)> check = {};
};

// What the window says of a file that failed its check.
inline constexpr const char* check_failed_text = "文件校验失败";

// The window closes itself when the file is complete and passes its check;
// otherwise it says "下载失败" (or check_failed_text) and waits for the player
// to close it. A file that fails its check counts as a failed transfer.
TransferResult RunDownloadWindow(const DownloadRequest& request);

}  // namespace brisklet
