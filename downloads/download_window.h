#pragma once
// The Download window "更新资源": one file fetched with its name, size, speed
// and progress shown. Runs modally on the calling thread (the UI thread or a
// worker); returns when the window is gone. A second request made while one
// window is open waits for it.
#include "downloads/download_request.h"

namespace brisklet {

// The window closes itself when the file is complete and passes its check;
// otherwise it says "下载失败" (or check_failed_text) and waits for the player
// to close it. A file that fails its check counts as a failed transfer.
TransferResult RunDownloadWindow(const DownloadRequest& request);

}  // namespace brisklet
