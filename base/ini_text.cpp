#include "base/ini_text.h"

#include <vector>

#include "base/ascii_case.h"
#include "base/text_codec.h"

namespace brisklet {
namespace {

struct Line {
  size_t begin;        // first byte of the line
  size_t content_end;  // end of the text, before its line end
  size_t end;          // after the line end bytes
};

// Lines end in CR LF, LF, or a lone CR (as old Mac editors write); the writer
// reuses the file's own line end, so both must see the same lines.
std::vector<Line> split_lines(const std::string& bytes) {
  std::vector<Line> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t content_end = bytes.find_first_of("\r\n", pos);
    size_t end = content_end;
    if (content_end == std::string::npos)
      content_end = end = bytes.size();
    else if (bytes.compare(content_end, 2, "\r\n") == 0)
      end = content_end + 2;
    else
      end = content_end + 1;
    lines.push_back({pos, content_end, end});
    pos = end;
  }
  return lines;
}

std::string_view trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The text of a line in UTF-8 (names in UTF-8 never hold ASCII bytes inside a
// multi-byte character, so ASCII case folding is safe on it).
std::string line_text(const std::string& bytes, const Line& line) {
  return gb18030_to_utf8(bytes.substr(line.begin, line.content_end - line.begin));
}

// The section name of a header line "[name]", or nothing.
std::optional<std::string> section_name(std::string_view text) {
  text = trim(text);
  if (text.empty() || text.front() != '[') return std::nullopt;
  size_t close = text.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return std::string(trim(text.substr(1, close - 1)));
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyLine> key_line(std::string_view text) {
  size_t eq = text.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyLine{trim(text.substr(0, eq)), trim(text.substr(eq + 1))};
}

// Where a section lies: index of its header and one past its last line.
struct SectionSpan {
  size_t header;
  size_t end;
};

std::optional<SectionSpan> find_section(const std::string& bytes, const std::vector<Line>& lines,
                                        std::string_view section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    auto name = section_name(line_text(bytes, lines[i]));
    if (!name || !equal_ignoring_case(*name, section)) continue;
    size_t end = i + 1;
    while (end < lines.size() && !section_name(line_text(bytes, lines[end]))) ++end;
    return SectionSpan{i, end};
  }
  return std::nullopt;
}

std::optional<size_t> find_key(const std::string& bytes, const std::vector<Line>& lines, const SectionSpan& span,
                               std::string_view key) {
  for (size_t i = span.header + 1; i < span.end; ++i) {
    std::string text = line_text(bytes, lines[i]);
    auto kv = key_line(text);
    if (kv && equal_ignoring_case(kv->key, key)) return i;
  }
  return std::nullopt;
}

std::string line_break_of(const std::string& bytes, const std::vector<Line>& lines) {
  for (const Line& line : lines)
    if (line.end > line.content_end) return bytes.substr(line.content_end, line.end - line.content_end);
  return "\r\n";
}

}  // namespace

std::optional<std::string> ini_lookup(const std::string& file_bytes, std::string_view section, std::string_view key) {
  auto lines = split_lines(file_bytes);
  auto span = find_section(file_bytes, lines, section);
  if (!span) return std::nullopt;
  auto index = find_key(file_bytes, lines, *span, key);
  if (!index) return std::nullopt;
  std::string text = line_text(file_bytes, lines[*index]);
  return std::string(key_line(text)->value);
}

std::string ini_assign(const std::string& file_bytes, std::string_view section, std::string_view key,
                       std::string_view value) {
  auto lines = split_lines(file_bytes);
  const std::string eol = line_break_of(file_bytes, lines);
  const std::string entry = utf8_to_gb18030(std::string(key) + "=" + std::string(value));

  auto span = find_section(file_bytes, lines, section);
  if (span) {
    if (auto index = find_key(file_bytes, lines, *span, key)) {
      const Line& line = lines[*index];
      return file_bytes.substr(0, line.begin) + entry + file_bytes.substr(line.content_end);
    }
    // Add after the section's last non-blank line.
    size_t last = span->header;
    for (size_t i = span->header + 1; i < span->end; ++i)
      if (!trim(line_text(file_bytes, lines[i])).empty()) last = i;
    const Line& after = lines[last];
    std::string head = file_bytes.substr(0, after.end);
    if (after.end == after.content_end) head += eol;  // the file had no final line end
    return head + entry + eol + file_bytes.substr(after.end);
  }

  std::string out = file_bytes;
  if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += eol;
  // Built piece by piece: at -O3 GCC takes the one-line form for overlapping copies.
  std::string header = "[";
  (header += section) += "]";
  out += utf8_to_gb18030(header) + eol + entry + eol;
  return out;
}

}  // namespace brisklet
