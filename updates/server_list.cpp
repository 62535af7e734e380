#include "updates/server_list.h"

#include "base/text_codec.h"

namespace brisklet {
namespace {

std::string without_line_ends(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  size_t start = 0;
  for (size_t pair; (pair = text.find("\r\n", start)) != std::string_view::npos; start = pair + 2)
    kept.append(text.substr(start, pair - start));
  kept.append(text.substr(start));
  return kept;
}

// The pieces between `separator` bytes, empty ones included.
std::vector<std::string_view> split_text(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (size_t cut; (cut = text.find(separator, start)) != std::string_view::npos; start = cut + 1)
    pieces.push_back(text.substr(start, cut - start));
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

// Decoding the whole text first keeps the cut GBK-aware: a separator byte
// that is the second byte of a double-byte character becomes part of that
// character's UTF-8 form, where no byte is below 0x80, and only separators
// of their own stay "@" and "|". One conversion then serves every field.
std::vector<ServerRecord> parse_server_list(std::string_view bytes) {
  const std::string text = gb18030_to_utf8(without_line_ends(bytes.substr(0, bytes.find('\0'))));
  std::vector<ServerRecord> records;
  for (std::string_view record : split_text(text, '@')) {
    if (record.empty()) continue;
    ServerRecord fields;
    for (std::string_view piece : split_text(record, '|')) fields.emplace_back(piece);
    records.push_back(std::move(fields));
  }
  return records;
}

std::string field(const ServerRecord& record, size_t n) {
  return n >= 1 && n <= record.size() ? record[n - 1] : std::string();
}

}  // namespace brisklet
