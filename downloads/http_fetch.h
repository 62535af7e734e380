#pragma once
// One small HTTP request that hands back the whole answer body: the update
// server's one-line answers, catalogues, the vendor's version list. The status
// is not examined; callers judge the content. An empty result means the
// request could not be made or nothing came back. Holds no shared state: safe
// on any thread, several at once; on the UI thread windows stay responsive.
#include <string>

#include "base/document_limit.h"
#include "downloads/request_limits.h"

namespace brisklet {

// The largest answer is the vendor's version list, a few hundred KB, and no
// answer is larger than a document may be; even a modem brings 1 KB a second.
inline constexpr RequestLimits fetch_limits{max_document_bytes, 0, 1 * kib, 60000};

struct HttpOptions {
  std::string method;                       // "POST" in any letter case posts; anything else gets
  std::string proxy;                        // "host:port" of an HTTP proxy; empty: direct
  std::string* extra_headers = nullptr;     // in and out: lines ending in CR LF; defaults are added
  std::string body;                         // sent with POST
  std::string* response_headers = nullptr;  // out: the raw header block of the final answer
  RequestLimits limits = fetch_limits;      // an answer stopped by them is empty
};

// The body as text, ending at its first zero byte.
std::string HttpFetch(const std::string& url, const HttpOptions& options = {});
// The body exactly as received.
std::string HttpFetchBytes(const std::string& url, const HttpOptions& options = {});

}  // namespace brisklet
