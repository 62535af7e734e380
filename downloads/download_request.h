#pragma once
// One file fetched for the player to watch: what the Download window shows
// and what it does around the transfer, without the window. Any thread.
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

// Makes sure the temp folder exists and holds no earlier temp download file,
// then transfers request.url, its backslashes turned into slashes, to
// request.target.
TransferResult TransferRequested(const DownloadRequest& request, const ProgressReport& report);

// Whether the transfer succeeded and the file passes the request's check.
bool PassesRequest(const DownloadRequest& request, const TransferResult& result);

}  // namespace brisklet
