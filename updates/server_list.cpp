#include "updates/server_list.h"

#include <algorithm>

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

// Calls `piece` with each piece of `text` between `separator` bytes, empty
// ones included.
template <class Piece>
void for_each_piece(std::string_view text, char separator, Piece piece) {
  size_t start = 0;
  for (size_t cut; (cut = text.find(separator, start)) != std::string_view::npos; start = cut + 1)
    piece(text.substr(start, cut - start));
  piece(text.substr(start));
}

}  // namespace

// Decoding the whole text first keeps the cut GBK-aware: a separator byte
// that is the second byte of a double-byte character becomes part of that
// character's UTF-8 form, where no byte is below 0x80, and only separators
// of their own stay "@" and "|". One conversion then serves every field.
std::vector<ServerRecord> parse_server_list(std::string_view bytes) {
  const std::string text = gb18030_to_utf8(without_line_ends(bytes.substr(0, bytes.find('\0'))));
  std::vector<ServerRecord> records;
  records.reserve(size_t(std::count(text.begin(), text.end(), '@')) + 1);
  for_each_piece(text, '@', [&records](std::string_view record) {
    if (record.empty()) return;
    ServerRecord& fields = records.emplace_back();
    fields.reserve(size_t(std::count(record.begin(), record.end(), '|')) + 1);
    for_each_piece(record, '|', [&fields](std::string_view piece) { fields.emplace_back(piece); });
  });
  return records;
}

std::string field(const ServerRecord& record, size_t n) {
  return n >= 1 && n <= record.size() ? record[n - 1] : std::string();
}

std::vector<std::string> leading_fields(const ServerRecord& record, size_t n) {
  std::vector<std::string> cells(record.begin(), record.begin() + std::ptrdiff_t(std::min(n, record.size())));
  cells.resize(n);
  return cells;
}

}  // namespace brisklet
