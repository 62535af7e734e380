#include "updates/maven_metadata.h"

#include <cctype>

#include "base/document_limit.h"

namespace brisklet {
namespace {

constexpr size_t most_metadata_bytes = size_t(8 * mib);
constexpr size_t most_version_length = 128;

// The document without its comments; nothing when one is left open.
std::optional<std::string> without_comments(std::string_view xml) {
  std::string out;
  out.reserve(xml.size());
  size_t from = 0;
  for (size_t open; (open = xml.find("<!--", from)) != std::string_view::npos;) {
    const size_t close = xml.find("-->", open + 4);
    if (close == std::string_view::npos) return std::nullopt;
    out.append(xml.substr(from, open - from));
    from = close + 3;
  }
  out.append(xml.substr(from));
  return out;
}

// What lies between <tag> and its </tag>, the first pair after `from`;
// nothing when the tag is missing or left open.
std::optional<std::string_view> element(std::string_view text, std::string_view tag, size_t& from) {
  const std::string open = "<" + std::string(tag) + ">", close = "</" + std::string(tag) + ">";
  const size_t start = text.find(open, from);
  if (start == std::string_view::npos) return std::nullopt;
  const size_t end = text.find(close, start + open.size());
  if (end == std::string_view::npos) return std::nullopt;
  from = end + close.size();
  return text.substr(start + open.size(), end - start - open.size());
}

std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool is_version_text(std::string_view text) {
  if (text.empty() || text.size() > most_version_length) return false;
  for (char c : text)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == '+')) return false;
  return true;
}

}  // namespace

std::optional<std::vector<std::string>> parse_maven_versions(std::string_view xml) {
  if (xml.size() > most_metadata_bytes) return std::nullopt;
  const std::optional<std::string> text = without_comments(xml);
  if (!text) return std::nullopt;
  // The root element may carry attributes (a namespace); its end must be there.
  const size_t root = text->find("<metadata");
  if (root == std::string::npos || text->find("</metadata>", root) == std::string::npos) return std::nullopt;
  size_t at = root;
  const std::optional<std::string_view> versioning = element(*text, "versioning", at);
  size_t inside = 0;
  const std::optional<std::string_view> versions = versioning ? element(*versioning, "versions", inside) : std::nullopt;
  if (!versions) return std::nullopt;
  std::vector<std::string> listed;
  size_t from = 0;
  while (const std::optional<std::string_view> version = element(*versions, "version", from))
    if (const std::string_view v = trimmed(*version); is_version_text(v)) listed.emplace_back(v);
  // A <version> left open means the list was cut.
  if (versions->find("<version>", from) != std::string_view::npos) return std::nullopt;
  return listed;
}

}  // namespace brisklet
