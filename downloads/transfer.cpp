#include "downloads/transfer.h"

#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <vector>

#include "platform/file_io.h"
#include "downloads/curl_session.h"

namespace brisklet {
namespace {

// Progress goes in steps of at most a chunk. The socket is read, and the
// file written, in larger pieces: one receive (and one readiness check) per
// 16 KB costs more CPU than the rest of the transfer, and the system stores
// one large write in large pages, for less than the same bytes a chunk at a
// time cost it.
constexpr int64_t chunk_size = 16384;
constexpr long receive_size = 256 * 1024;
constexpr size_t write_size = 256 * 1024;

// No Accept-Encoding: the body is stored as it comes, so a compressed answer
// would be stored compressed.
const std::vector<std::string> request_lines = {
    "Accept: */*", "Accept-Language: zh-cn", "Pragma: no-cache", "Cache-Control: no-cache",
    "User-Agent: Mozilla/4.0(compatible; MSIE 6.0; Windows NT 5.0; MyIE2; .NET CLR 1.1.4322)"};

int32_t saturate(int64_t v) { return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v); }

struct Sink {
  int fd = -1;
  CURL* easy = nullptr;
  const ProgressReport* report = nullptr;
  int64_t max_bytes = 0;
  int64_t announced = 0;  // 0 when none
  int64_t received = 0;
  bool write_failed = false;
  bool too_big = false;
  bool started = false;
  std::chrono::steady_clock::time_point start;
  std::vector<char> unwritten;  // received, not yet in the file; its capacity is fixed
};

// Keeps the bytes for a later write, or writes what is kept when they do not
// fit. False when the system refuses a write.
bool store(Sink& sink, const char* data, size_t bytes) {
  std::vector<char>& kept = sink.unwritten;
  if (kept.size() + bytes > kept.capacity()) {
    if (!write_all(sink.fd, kept.data(), kept.size())) return false;
    kept.clear();
  }
  if (bytes > kept.capacity()) return write_all(sink.fd, data, bytes);
  kept.insert(kept.end(), data, data + bytes);  // within the capacity: never allocates
  return true;
}

void report_progress(Sink& sink, int64_t received) {
  auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sink.start).count();
  (*sink.report)(saturate(sink.announced), saturate(received), ms == 0 ? 10 : saturate(ms));
}

// The status and the length are those of the answer whose body this is: a
// redirect's body never reaches the write callback.
bool begin_body(Sink& sink) {
  long status = 0;
  curl().easy_getinfo(sink.easy, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status >= 300) return false;  // an error page is not the file
  curl_off_t announced = -1;
  curl().easy_getinfo(sink.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  sink.announced = announced > 0 ? announced : 0;
  sink.started = true;
  sink.start = std::chrono::steady_clock::now();
  return true;
}

size_t write_chunk(char* data, size_t size, size_t count, void* userdata) {
  auto* sink = static_cast<Sink*>(userdata);
  const size_t bytes = size * count;
  if (!sink->started && !begin_body(*sink)) return 0;
  if (sink->max_bytes > 0 && sink->received + int64_t(bytes) > sink->max_bytes) {
    sink->too_big = true;  // an endless body would fill the disk
    return 0;
  }
  if (!store(*sink, data, bytes)) {
    sink->write_failed = true;
    return 0;
  }
  const int64_t before = sink->received;
  sink->received += int64_t(bytes);
  if (!*sink->report) return bytes;
  try {
    // libcurl hands over at most 16 KB at a time; larger pieces still report per chunk.
    for (int64_t step = before + chunk_size; step < sink->received; step += chunk_size) report_progress(*sink, step);
    report_progress(*sink, sink->received);
  } catch (...) {  // an exception must not unwind through libcurl
    sink->write_failed = true;
    return 0;
  }
  return bytes;
}

std::string describe(CURLcode code, long status, const Sink& sink, const LimitWatch& watch) {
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
  if (temp.fd < 0) {
    result.error = "无法创建文件";
    return result;
  }
  Sink sink;
  sink.fd = temp.fd;
  sink.easy = request.get();
  sink.report = &report;
  sink.max_bytes = limits.max_bytes;
  sink.unwritten.reserve(write_size);
  CurlList headers = header_list(request_lines);
  CURL* c = request.get();
  curl().easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl().easy_setopt(c, CURLOPT_BUFFERSIZE, receive_size);
  curl().easy_setopt(c, CURLOPT_WRITEFUNCTION, write_chunk);
  curl().easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  LimitWatch watch{limits};
  watch_limits(c, watch);

  CURLcode code = perform(c, cancel);
  if (!sink.write_failed && !write_all(sink.fd, sink.unwritten.data(), sink.unwritten.size())) sink.write_failed = true;
  curl().easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
  curl_off_t announced = -1;
  curl().easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  result.total = announced > 0 ? announced : 0;
  result.received = sink.received;

  bool complete = code == CURLE_OK && result.status >= 200 && result.status < 300 && !sink.write_failed &&
                  (announced < 0 || sink.received == announced);
  complete = ::close(sink.fd) == 0 && complete;
  if (complete) complete = std::rename(temp.path.c_str(), target.c_str()) == 0;
  if (!complete) {
    ::unlink(temp.path.c_str());
    result.error = describe(code, result.status, sink, watch);
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace brisklet
