#pragma once
// One request of the login services: a POST of a body (or a GET when there is
// none) with the caller's header lines, the whole answer in memory. Windows
// stay responsive meanwhile.
#include <string>
#include <vector>

#include "downloads/request_limits.h"

namespace brisklet {

// What a login service answered.
struct AuthAnswer {
  long status = 0;        // the HTTP status, 0 when none came
  bool complete = false;  // the whole body arrived, within the limits
  std::string body;       // "错误" when no request could be made
  std::string headers;    // the header block of the last answer (after redirects)
};

// A real answer is a few kilobytes and comes within seconds. A login blocks
// the launch on the UI thread (windows stay painted, but the player cannot
// cancel it), so it has an overall limit as well as the stall rule.
inline constexpr RequestLimits login_limits{64 * kib, 60000, 0, 0};

// POSTs `body` when it is not empty, else GETs.
AuthAnswer account_request(const std::string& url, const std::vector<std::string>& header_lines,
                           const std::string& body, const RequestLimits& limits = login_limits);

// A 2xx status and the whole body.
bool succeeded(const AuthAnswer& answer);

// The value of the answer's header `name` (any letter case), "" when absent.
std::string answer_header(const AuthAnswer& answer, const std::string& name);

// `text` as the content of a JSON string, without its quotes.
std::string json_string_content(const std::string& text);

}  // namespace brisklet
