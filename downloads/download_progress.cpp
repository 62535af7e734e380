#include "downloads/download_progress.h"

#include <cmath>

#include "base/decimal_text.h"

namespace brisklet {

int progress_percent(int64_t total, int64_t received) {
  if (total <= 0) return 0;
  return static_cast<int>(received * 100 / total);
}

std::string size_label(int64_t total) {
  double megabytes = std::floor(static_cast<double>(total) / 1048576.0 * 100.0) / 100.0;
  return "文件大小:" + decimal_text(megabytes) + "MB";
}

std::string speed_label(int64_t received, int64_t elapsed_ms) {
  double seconds = static_cast<double>(elapsed_ms > 0 ? elapsed_ms : 10) / 1000.0;
  auto kb_per_second = static_cast<int64_t>(static_cast<double>(received) / seconds / 1024.0);
  return "下载速度:" + std::to_string(kb_per_second) + "KB/S";
}

}  // namespace brisklet
