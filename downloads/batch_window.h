#pragma once
// The Batch download window "更新资源": many files fetched behind a status
// line, a bar for the current file and one for the whole batch, then the
// Failure list. Returns when the window has closed; a window closed early lets
// the batch finish in the background, and a batch started meanwhile waits.
#include <cstdint>
#include <string>
#include <vector>

#include "base/addresses.h"
#include "base/dir_layout.h"
#include "downloads/batch_engine.h"
#include "toolkit/toolkit.h"

namespace brisklet {

enum class BatchKind { library, asset };

inline constexpr const char* failure_list_title = "更新失败文件列表";
inline constexpr const char* failure_list_intro =
    "以下文件更新失败，可尝试再次启动游戏重试更新\r\n如多次重试仍不成功，请手动百度搜索下载\r\n";

void BatchDownload(tk::WindowId owner, std::vector<BatchItem> files, BatchKind kind, const Addresses& addresses);

}  // namespace brisklet
