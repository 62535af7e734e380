#include "downloads/url_parts.h"

#include <cctype>

#include "base/ascii_case.h"

namespace brisklet {
namespace {

bool starts_with_ignoring_case(const std::string& s, std::string_view prefix) {
  return equal_ignoring_case(std::string_view(s).substr(0, prefix.size()), prefix);
}

size_t scheme_length(const std::string& url) {
  if (starts_with_ignoring_case(url, "http://")) return 7;
  if (starts_with_ignoring_case(url, "https://")) return 8;
  return 0;
}

std::string host_and_port(const std::string& url) {
  size_t start = scheme_length(url);
  size_t slash = url.find('/', start);
  return url.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
}

}  // namespace

bool UrlIsHttps(const std::string& url) { return scheme_length(url) == 8; }

std::string UrlHost(const std::string& url) {
  std::string part = host_and_port(url);
  return ascii_lower(part.substr(0, part.find(':')));
}

int UrlPort(const std::string& url) {
  std::string part = host_and_port(url);
  size_t colon = part.find(':');
  if (colon == std::string::npos) return UrlIsHttps(url) ? 443 : 80;
  int port = 0;
  for (size_t i = colon + 1; i < part.size() && std::isdigit(static_cast<unsigned char>(part[i])) && port < 100000; ++i)
    port = port * 10 + (part[i] - '0');
  return port;
}

std::string UrlPath(const std::string& url) {
  const std::string host = UrlHost(url);
  size_t at = ascii_lower(url).find(host);
  size_t slash = at == std::string::npos ? std::string::npos : url.find('/', at);
  return slash == std::string::npos ? "/" : url.substr(slash);
}

std::string UrlForClient(const std::string& url) {
  return std::string(UrlIsHttps(url) ? "https://" : "http://") + UrlHost(url) + ":" + std::to_string(UrlPort(url)) +
         UrlPath(url);
}

}  // namespace brisklet
