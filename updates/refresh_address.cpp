#include "updates/refresh_address.h"

#include <algorithm>

#include "base/ascii_case.h"

namespace brisklet {
namespace {

bool starts_with_ignoring_case(const std::string& text, std::string_view prefix) {
  return text.size() >= prefix.size() && equal_ignoring_case(std::string_view(text).substr(0, prefix.size()), prefix);
}

// One line naming a host: a host right after the scheme, no spaces or control characters.
bool is_web_address(const std::string& text) {
  const size_t scheme = starts_with_ignoring_case(text, "http://")    ? 7
                        : starts_with_ignoring_case(text, "https://") ? 8
                                                                      : 0;
  return scheme > 0 && text.size() > scheme && text[scheme] != '/' &&
         std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 127; });
}

}  // namespace

ArchiveSource archive_source(const std::string& answer, const std::string& fallback) {
  std::string url = answer;
  while (!url.empty() && (url.back() == '\n' || url.back() == '\r')) url.pop_back();
  if (is_web_address(url)) return {url, false};
  return {fallback, true};
}

}  // namespace brisklet
