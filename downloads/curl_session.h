#pragma once
// What every request of the launcher shares on top of libcurl: the time-outs,
// redirects, no caching, and a run loop that keeps the caller's windows
// responsive and can be cancelled.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/curl_library.h"
#include "downloads/request_limits.h"

namespace brisklet {

struct CurlEasyDeleter {
  void operator()(CURL* c) const { curl().easy_cleanup(c); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlListDeleter {
  void operator()(curl_slist* l) const { curl().slist_free_all(l); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

struct CurlMultiDeleter {
  void operator()(CURLM* m) const { curl().multi_cleanup(m); }
};
using CurlMulti = std::unique_ptr<CURLM, CurlMultiDeleter>;

// 18 s to connect, and 18 s without any byte received or sent; a slow but
// moving answer is never cut. Tests shorten them.
struct HttpTimeouts {
  int connect_ms = 18000;
  int stall_seconds = 18;
};
HttpTimeouts http_timeouts();
void set_http_timeouts(HttpTimeouts timeouts);

// A handle for `url` with the shared options set; null when libcurl fails
// or cannot be opened.
CurlEasy new_request(const std::string& url);

// Header lines (each "Name: value") as libcurl's list.
CurlList header_list(const std::vector<std::string>& lines);

// An answer collected in memory, never beyond its limit.
struct AnswerSink {
  std::string body;
  int64_t max_bytes = 0;    // 0: no limit
  bool overflowed = false;  // it was longer, or memory ran out: the transfer stopped
};

// A write callback that appends to the AnswerSink its data pointer names. An
// answer that would pass the limit stops the transfer; no exception ever
// leaves the callback.
size_t append_to_answer(char* data, size_t size, size_t count, void* sink);

// Keeps one request within the time, speed and announced size of its limits.
// Lives as long as the request.
struct LimitWatch {
  RequestLimits limits;
  std::chrono::steady_clock::time_point start{};
  bool too_slow = false;  // the request was stopped for going too slowly
};

// Applies the watch to the request and starts its clock. A body over the
// limit is refused by its announced length here; the write callbacks stop
// one that announced none.
void watch_limits(CURL* easy, LimitWatch& watch);

// Performs the request. Between waits for data the calling thread's window
// events are handled; `cancel` set by another thread aborts the request.
CURLcode perform(CURL* easy, const std::atomic<bool>* cancel = nullptr);

}  // namespace brisklet
