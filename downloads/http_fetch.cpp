#include "downloads/http_fetch.h"

#include "base/ascii_case.h"
#include "base/text_split.h"
#include "downloads/curl_session.h"

namespace brisklet {
namespace {

const char* const user_agent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
const char* const default_accept =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n";

bool is_post(const std::string& method) { return equal_ignoring_case(method, "post"); }

// Adds the default lines the caller's text lacks, then the POST lines.
std::string complete_headers(const std::string& url, const HttpOptions& options) {
  std::string text = options.extra_headers ? *options.extra_headers : std::string();
  auto missing = [&](const char* name) { return ascii_lower(text).find(ascii_lower(name)) == std::string::npos; };
  if (missing("Accept: ")) text += default_accept;
  if (missing("Referer: ")) text += "Referer: " + url + "\r\n";
  if (missing("Accept-Language: ")) text += "Accept-Language: zh-cn\r\n";
  if (is_post(options.method) && !options.body.empty()) {
    text += "Content-Type: application/x-www-form-urlencoded\r\n";
    text += "Content-Length: " + std::to_string(options.body.size()) + "\r\n";
  }
  return text;
}

// Keeps the header block of the last answer (after any redirect).
size_t collect_header(char* data, size_t size, size_t count, void* block) {
  if (std::string_view(data, size * count).starts_with("HTTP/")) static_cast<AnswerSink*>(block)->body.clear();
  return append_to_answer(data, size, count, block);
}

constexpr int64_t max_header_bytes = 64 * kib;

}  // namespace

std::string HttpFetchBytes(const std::string& url, const HttpOptions& options) {
  CurlEasy request = new_request(url);
  if (!request) return {};
  CURL* c = request.get();
  const std::string headers = complete_headers(url, options);
  if (options.extra_headers) *options.extra_headers = headers;
  std::vector<std::string> lines = split_skipping_empty(headers, "\r\n");
  lines.push_back("Expect:");  // send a POST body at once, as a browser does
  CurlList list = header_list(lines);
  curl().easy_setopt(c, CURLOPT_HTTPHEADER, list.get());
  curl().easy_setopt(c, CURLOPT_USERAGENT, user_agent);
  if (!options.proxy.empty())
    curl().easy_setopt(c, CURLOPT_PROXY, ("http://" + options.proxy).c_str());
  else
    curl().easy_setopt(c, CURLOPT_PROXY, "");  // a direct connection, whatever the environment says
  if (is_post(options.method)) {
    curl().easy_setopt(c, CURLOPT_POST, 1L);
    curl().easy_setopt(c, CURLOPT_POSTFIELDS, options.body.data());
    curl().easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(options.body.size()));
  }
  AnswerSink body{{}, options.limits.max_bytes}, header_block{{}, max_header_bytes};
  LimitWatch watch{options.limits};
  watch_limits(c, watch);
  curl().easy_setopt(c, CURLOPT_WRITEFUNCTION, append_to_answer);
  curl().easy_setopt(c, CURLOPT_WRITEDATA, &body);
  curl().easy_setopt(c, CURLOPT_HEADERFUNCTION, collect_header);
  curl().easy_setopt(c, CURLOPT_HEADERDATA, &header_block);
  const CURLcode code = perform(c);  // a broken connection leaves what was read so far, as callers expect
  if (options.response_headers) *options.response_headers = header_block.body;
  // What the limits cut off is not the answer.
  if (body.overflowed || header_block.overflowed || watch.too_slow || code == CURLE_FILESIZE_EXCEEDED) return {};
  return body.body;
}

std::string HttpFetch(const std::string& url, const HttpOptions& options) {
  std::string bytes = HttpFetchBytes(url, options);
  return bytes.substr(0, bytes.find('\0'));
}

}  // namespace brisklet
