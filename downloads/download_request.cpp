#include "downloads/download_request.h"

#include <algorithm>

namespace brisklet {

TransferResult TransferRequested(const DownloadRequest& request, const ProgressReport& report) {
  std::error_code ec;
  std::filesystem::create_directory(temp_dir(), ec);
  std::string url = request.url;
  std::replace(url.begin(), url.end(), '\\', '/');
  std::filesystem::remove(temp_download_file(), ec);
  return TransferToFile(url, request.target, report);
}

bool PassesRequest(const DownloadRequest& request, const TransferResult& result) {
  return result.ok && (!request.check || request.check(request.target));
}

}  // namespace brisklet
