#pragma once
// The Download window "更新资源": one file fetched with its name, size, speed
// and progress shown. Runs modally on the calling thread (the UI thread or a
// worker); returns when the window is gone. A second request made while one
// window is open waits for it.
#include <string>

#include "downloads/transfer.h"

namespace brisklet {

struct DownloadRequest {
  std::string name;  // shown as "更新文件:" + name
  std::string url;   // backslashes become slashes before the transfer
  Path target;       // absolute; its folder must exist
};

// The window closes itself when the file is complete; on failure it says
// "下载失败" and waits for the player to close it.
TransferResult RunDownloadWindow(const DownloadRequest& request);

}  // namespace brisklet
