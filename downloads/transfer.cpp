#include "downloads/transfer.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <vector>

#include "downloads/curl_session.h"
#include "downloads/file_sink.h"
#include "platform/file_io.h"

namespace brisklet {
namespace {

// Progress goes in steps of at most a chunk, however large the pieces read.
constexpr int64_t chunk_size = 16384;

// No Accept-Encoding: the body is stored as it comes, so a compressed answer
// would be stored compressed.
const std::vector<std::string> request_lines = {
    "Accept: */*", "Accept-Language: zh-cn", "Pragma: no-cache", "Cache-Control: no-cache",
    "User-Agent: Mozilla/4.0(compatible; MSIE 6.0; Windows NT 5.0; MyIE2; .NET CLR 1.1.4322)"};

int32_t saturate(int64_t v) { return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v); }

void report_progress(const ProgressReport& report, std::chrono::steady_clock::time_point start, int64_t announced,
                     int64_t received) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  report(saturate(announced), saturate(received), ms == 0 ? 10 : saturate(ms));
}

std::string describe(CURLcode code, long status, const FileSink& sink, const LimitWatch& watch) {
  if (sink.write_failed) return "写入文件失败";
  if (status != 0 && (status < 200 || status >= 300)) return "服务器返回错误 " + std::to_string(status);
  if (sink.too_big || code == CURLE_FILESIZE_EXCEEDED) return "文件大小超出预期";
  if (watch.too_slow) return "下载速度过慢";
  if (code == CURLE_ABORTED_BY_CALLBACK) return "下载已取消";
  return curl().easy_strerror(code);
}

}  // namespace

TransferResult TransferToFile(const std::string& url, const Path& target, const ProgressReport& report,
                              const std::atomic<bool>* cancel, const RequestLimits& limits) {
  TransferResult result;
  std::error_code ec;
  std::filesystem::remove(target, ec);  // the old content goes whatever the outcome
  CurlEasy request = new_request(url);
  if (!request) {
    result.error = "无法建立连接";
    return result;
  }
  const TemporaryFile temp = create_temporary_sibling(target);
  if (temp.file == no_file) {
    result.error = "无法创建文件";
    return result;
  }
  CURL* c = request.get();
  FileSink sink;
  sink.max_bytes = limits.max_bytes;
  std::chrono::steady_clock::time_point start;
  if (report) {
    sink.on_bytes = [&](int64_t announced, int64_t before, int64_t received) {
      if (before == 0) start = std::chrono::steady_clock::now();
      for (int64_t step = before + chunk_size; step < received; step += chunk_size)
        report_progress(report, start, announced, step);
      report_progress(report, start, announced, received);
    };
  }
  attach_sink(c, sink, temp.file);
  CurlList headers = header_list(request_lines);
  curl().easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  LimitWatch watch{limits};
  watch_limits(c, watch);

  CURLcode code = perform(c, cancel);
  flush_sink(sink);
  curl().easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
  curl_off_t announced = -1;
  curl().easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  result.total = announced > 0 ? announced : 0;
  result.received = sink.received;

  bool complete = code == CURLE_OK && result.status >= 200 && result.status < 300 && !sink.write_failed &&
                  (announced < 0 || sink.received == announced);
  complete = close_written(sink.file) && complete;
  if (complete) complete = move_into_place(temp.path, target);
  if (!complete) {
    std::error_code ec;
    std::filesystem::remove(temp.path, ec);
    result.error = describe(code, result.status, sink, watch);
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace brisklet
