// Addresses from manifests and the update server's lists. An address the
// client is given splits into the same host, port and path as the original.
#include <cstddef>
#include <cstdint>
#include <string>

#include "downloads/url_parts.h"
#include "fuzz_check.h"

using brisklet::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string url(reinterpret_cast<const char*>(data), size);
  const std::string for_client = brisklet::UrlForClient(url);
  const std::string host = brisklet::UrlHost(url), path = brisklet::UrlPath(url);
  const int port = brisklet::UrlPort(url);
  if (for_client.empty()) {
    check(host.empty() && port == 0, "nothing to fetch has no host");
    return 0;
  }
  check(!host.empty(), "a host");
  check(port > 0 && port < 65536, "a port");
  check(!path.empty() && path.front() == '/', "a path from the root");
  check(brisklet::UrlHost(for_client) == host, "the client's host");
  check(brisklet::UrlPort(for_client) == port, "the client's port");
  check(brisklet::UrlPath(for_client) == path, "the client's path");
  check(brisklet::UrlIsHttps(for_client) == brisklet::UrlIsHttps(url), "the client's scheme");
  return 0;
}
