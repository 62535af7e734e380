#include "downloads/curl_session.h"

#include "base/event_pump.h"
#include "downloads/url_parts.h"

namespace brisklet {
namespace {

std::atomic<int> connect_ms{18000};
std::atomic<int> stall_seconds{18};

constexpr int poll_interval_ms = 15;  // how often windows get their turn while a request waits

}  // namespace

HttpTimeouts http_timeouts() { return {connect_ms, stall_seconds}; }

void set_http_timeouts(HttpTimeouts timeouts) {
  connect_ms = timeouts.connect_ms;
  stall_seconds = timeouts.stall_seconds;
}

CurlEasy new_request(const std::string& url) {
  if (!curl().loaded) return nullptr;
  CurlEasy easy(curl().easy_init());
  if (!easy) return easy;
  CURL* c = easy.get();
  curl().easy_setopt(c, CURLOPT_URL, UrlForClient(url).c_str());
  curl().easy_setopt(c, CURLOPT_PATH_AS_IS, 1L);  // "//briskletnew/…" stays as written
  curl().easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl().easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(connect_ms));
  curl().easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl().easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(stall_seconds));
  curl().easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl().easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl().easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl().easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  return easy;
}

CurlList header_list(const std::vector<std::string>& lines) {
  if (!curl().loaded) return nullptr;
  curl_slist* list = nullptr;
  for (const std::string& line : lines) list = curl().slist_append(list, line.c_str());
  return CurlList(list);
}

size_t append_to_answer(char* data, size_t size, size_t count, void* sink) {
  auto* answer = static_cast<AnswerSink*>(sink);
  const size_t bytes = size * count;
  if (answer->max_bytes > 0 && answer->body.size() + bytes > size_t(answer->max_bytes)) {
    answer->overflowed = true;
    return 0;
  }
  try {
    answer->body.append(data, bytes);
  } catch (...) {  // out of memory: an exception must not unwind through libcurl
    answer->overflowed = true;
    return 0;
  }
  return bytes;
}

namespace {

// libcurl asks about once a second, and after each piece of data.
int check_speed(void* data, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
  auto* watch = static_cast<LimitWatch*>(data);
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - watch->start).count();
  if (elapsed < watch->limits.grace_ms) return 0;
  watch->too_slow = received * 1000 < watch->limits.min_bytes_per_second * elapsed;
  return watch->too_slow ? 1 : 0;
}

}  // namespace

void watch_limits(CURL* easy, LimitWatch& watch) {
  watch.start = std::chrono::steady_clock::now();
  watch.too_slow = false;
  const RequestLimits& l = watch.limits;
  if (l.max_bytes > 0) curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(l.max_bytes));
  if (l.overall_ms > 0) curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(l.overall_ms));
  if (l.min_bytes_per_second > 0) {
    curl().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, check_speed);
    curl().easy_setopt(easy, CURLOPT_XFERINFODATA, &watch);
    curl().easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  }
}

CURLcode perform(CURL* easy, const std::atomic<bool>* cancel) {
  CurlMulti multi(curl().multi_init());
  if (!multi || curl().multi_add_handle(multi.get(), easy) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_OK;
  for (;;) {
    int running = 0;
    if (curl().multi_perform(multi.get(), &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) {
      int left = 0;
      CURLMsg* msg = curl().multi_info_read(multi.get(), &left);
      result = msg && msg->msg == CURLMSG_DONE ? msg->data.result : CURLE_RECV_ERROR;
      break;
    }
    if (cancel && cancel->load()) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    curl().multi_poll(multi.get(), nullptr, 0, poll_interval_ms, nullptr);
    pump_events();
  }
  curl().multi_remove_handle(multi.get(), easy);
  return result;
}

}  // namespace brisklet
