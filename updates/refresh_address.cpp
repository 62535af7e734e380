#include "updates/refresh_address.h"

#include "downloads/url_parts.h"

namespace brisklet {
namespace {

// One line naming a host: a host right after the scheme.
bool names_a_host(const std::string& text) { return is_web_address(text) && text[web_scheme_length(text)] != '/'; }

}  // namespace

ArchiveSource archive_source(const std::string& answer, const std::string& fallback) {
  std::string url = answer;
  while (!url.empty() && (url.back() == '\n' || url.back() == '\r')) url.pop_back();
  if (names_a_host(url)) return {url, false};
  return {fallback, true};
}

}  // namespace brisklet
