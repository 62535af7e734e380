#pragma once
// The Download window's texts for one progress report.
#include <cstdint>
#include <string>

namespace brisklet {

// received × 100 / total, cut toward zero; 0 when the total is unknown.
int progress_percent(int64_t total, int64_t received);
// "文件大小:" + the total in MB cut down to two decimals ("2.86", "1.5", "2").
std::string size_label(int64_t total);
// "下载速度:" + the average speed since the start in KB/s, cut toward zero.
std::string speed_label(int64_t received, int64_t elapsed_ms);

}  // namespace brisklet
