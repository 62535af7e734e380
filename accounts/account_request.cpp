#include "accounts/account_request.h"

#include <nlohmann/json.hpp>

#include "base/ascii_case.h"
#include "base/text_split.h"
#include "downloads/curl_session.h"

namespace brisklet {
namespace {

constexpr int64_t max_header_bytes = 64 * kib;

// Keeps the header block of the last answer only.
size_t collect_header(char* data, size_t size, size_t count, void* block) {
  if (std::string_view(data, size * count).starts_with("HTTP/")) static_cast<AnswerSink*>(block)->body.clear();
  return append_to_answer(data, size, count, block);
}

}  // namespace

AuthAnswer account_request(const std::string& url, const std::vector<std::string>& header_lines,
                           const std::string& body, const RequestLimits& limits) {
  CurlEasy request = new_request(url);
  if (!request) return {0, false, "错误", {}};
  std::vector<std::string> lines = header_lines;
  lines.push_back("Expect:");  // the body goes out at once
  CurlList headers = header_list(lines);
  AnswerSink answer{{}, limits.max_bytes}, header_block{{}, max_header_bytes};
  LimitWatch watch{limits};
  CURL* c = request.get();
  curl().easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  if (!body.empty()) {
    curl().easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    curl().easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
  }
  curl().easy_setopt(c, CURLOPT_WRITEFUNCTION, append_to_answer);
  curl().easy_setopt(c, CURLOPT_WRITEDATA, &answer);
  curl().easy_setopt(c, CURLOPT_HEADERFUNCTION, collect_header);
  curl().easy_setopt(c, CURLOPT_HEADERDATA, &header_block);
  watch_limits(c, watch);
  const CURLcode code = perform(c);
  AuthAnswer result{0, code == CURLE_OK && !answer.overflowed && !header_block.overflowed, std::move(answer.body),
                    std::move(header_block.body)};
  curl().easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
  return result;
}

bool succeeded(const AuthAnswer& answer) { return answer.status >= 200 && answer.status < 300 && answer.complete; }

std::string answer_header(const AuthAnswer& answer, const std::string& name) {
  for (const std::string& line : split_skipping_empty(answer.headers, "\r\n")) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos || !equal_ignoring_case(line.substr(0, colon), name)) continue;
    const size_t start = line.find_first_not_of(" \t", colon + 1);
    return start == std::string::npos ? std::string() : line.substr(start);
  }
  return {};
}

std::string json_string_content(const std::string& text) {
  std::string quoted = nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return quoted.substr(1, quoted.size() - 2);
}

}  // namespace brisklet
