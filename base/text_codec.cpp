#include "base/text_codec.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/gb18030_tables.h"

namespace brisklet {
namespace {

constexpr char32_t no_character = 0xFFFFFFFF;
constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// Where the characters above the Basic Multilingual Plane start, in four-byte
// index and in code point; they run on without a gap to U+10FFFF.
constexpr std::uint32_t first_plane_linear = 189000;

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

unsigned char byte_at(std::string_view s, size_t i) { return static_cast<unsigned char>(s[i]); }

bool in_range(unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; }

// Index of a trail byte among the 190 a two-byte sequence may end with, or -1.
int trail_index(unsigned char b) {
  if (in_range(b, 0x40, 0x7E)) return b - 0x40;
  if (in_range(b, 0x80, 0xFE)) return b - 0x41;
  return -1;
}

char32_t four_byte_character(std::uint32_t linear) {
  const Gb18030Run* end = gb18030_four_byte + gb18030_four_byte_runs;
  const Gb18030Run* run =
      std::upper_bound(gb18030_four_byte, end, linear, [](std::uint32_t l, const Gb18030Run& r) { return l < r.linear; });
  if (run == gb18030_four_byte) return no_character;
  --run;
  return linear - run->linear < run->count ? run->code + (linear - run->linear) : no_character;
}

// The character of the sequence at `pos` and its length, or a length of 0 when
// no valid sequence starts there.
std::pair<char32_t, size_t> gb18030_character(std::string_view s, size_t pos) {
  const unsigned char lead = byte_at(s, pos);
  if (lead < 0x80) return {lead, 1};
  if (!in_range(lead, 0x81, 0xFE) || pos + 1 >= s.size()) return {0, 0};
  const unsigned char second = byte_at(s, pos + 1);
  if (const int trail = trail_index(second); trail >= 0)
    return {gb18030_two_byte[(lead - 0x81) * gb18030_trails_per_lead + trail], 2};
  if (!in_range(second, 0x30, 0x39) || pos + 3 >= s.size()) return {0, 0};
  const unsigned char third = byte_at(s, pos + 2), fourth = byte_at(s, pos + 3);
  if (!in_range(third, 0x81, 0xFE) || !in_range(fourth, 0x30, 0x39)) return {0, 0};
  const std::uint32_t linear = ((std::uint32_t(lead - 0x81) * 10 + (second - 0x30)) * 126 + (third - 0x81)) * 10 +
                               (fourth - 0x30);
  const char32_t code = four_byte_character(linear);
  return code == no_character ? std::pair<char32_t, size_t>{0, 0} : std::pair<char32_t, size_t>{code, 4};
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// GB18030 to UTF-8; each byte that starts no valid sequence becomes
// `replacement`. Tells through `had_bad` whether there was one.
std::string decode(std::string_view bytes, std::string_view replacement, bool* had_bad) {
  // ASCII reads the same in UTF-8 and GB18030, and most fields are ASCII.
  if (is_ascii(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() * 3 / 2 + 16);
  for (size_t pos = 0; pos < bytes.size();) {
    const auto [code, length] = gb18030_character(bytes, pos);
    if (length == 0) {
      if (had_bad) *had_bad = true;
      out += replacement;
      ++pos;
      continue;
    }
    append_utf8(out, code);
    pos += length;
  }
  return out;
}

// The character of the UTF-8 sequence at `pos` and its length, or a length of
// 0 when it is malformed (cut off, overlong, a surrogate, beyond U+10FFFF).
std::pair<char32_t, size_t> utf8_character(std::string_view s, size_t pos) {
  const unsigned char lead = byte_at(s, pos);
  size_t len;
  char32_t min_code;
  if (lead < 0x80) return {lead, 1};
  if ((lead & 0xE0) == 0xC0)
    len = 2, min_code = 0x80;
  else if ((lead & 0xF0) == 0xE0)
    len = 3, min_code = 0x800;
  else if ((lead & 0xF8) == 0xF0)
    len = 4, min_code = 0x10000;
  else
    return {0, 0};
  if (pos + len > s.size()) return {0, 0};
  char32_t code = lead & (0xFF >> (len + 1));
  for (size_t i = 1; i < len; ++i) {
    if ((byte_at(s, pos + i) & 0xC0) != 0x80) return {0, 0};
    code = (code << 6) | (byte_at(s, pos + i) & 0x3F);
  }
  if (code < min_code || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0, 0};
  return {code, len};
}

void append_four_bytes(std::string& out, std::uint32_t linear) {
  const char b4 = char(0x30 + linear % 10);
  linear /= 10;
  const char b3 = char(0x81 + linear % 126);
  linear /= 126;
  const char b2 = char(0x30 + linear % 10);
  out += char(0x81 + linear / 10);
  out += b2;
  out += b3;
  out += b4;
}

// The GB18030 form of every character of the Basic Multilingual Plane: a
// two-byte sequence as lead << 8 | trail, a four-byte index with
// four_byte_mark set, or 0 for the few private-use characters no sequence
// stands for; and the few characters above the plane that have a two-byte
// form, which encoding prefers. Built once from the decoding tables.
constexpr std::uint32_t four_byte_mark = 0x80000000;

struct Encoding {
  std::vector<std::uint32_t> plane;
  std::vector<std::pair<char32_t, std::uint16_t>> beyond_plane;
};

Encoding make_encoding() {
  Encoding e;
  e.plane.assign(0x10000, 0);
  for (const Gb18030Run& run : gb18030_four_byte)
    for (std::uint32_t i = 0; i < run.count && run.code + i < 0x10000; ++i)
      e.plane[run.code + i] = four_byte_mark | (run.linear + i);
  for (int index = 0; index < gb18030_two_byte_count; ++index) {
    const int lead = 0x81 + index / gb18030_trails_per_lead, trail = index % gb18030_trails_per_lead;
    const auto sequence = std::uint16_t(lead << 8 | (trail < 63 ? 0x40 + trail : 0x41 + trail));
    const char32_t code = gb18030_two_byte[index];
    if (code < 0x10000)
      e.plane[code] = sequence;
    else
      e.beyond_plane.emplace_back(code, sequence);
  }
  return e;
}

// Appends the character's form; false when it has none.
bool append_gb18030(std::string& out, char32_t c) {
  static const Encoding encoding = make_encoding();
  if (c < 0x80) {
    out += char(c);
    return true;
  }
  std::uint32_t form = 0;
  if (c < 0x10000) {
    form = encoding.plane[c];
  } else {
    for (const auto& [code, sequence] : encoding.beyond_plane)
      if (code == c) form = sequence;
    if (form == 0) form = four_byte_mark | (first_plane_linear + (c - 0x10000));
  }
  if (form == 0) return false;
  if (form & four_byte_mark) {
    append_four_bytes(out, form & ~four_byte_mark);
  } else {
    out += char(form >> 8);
    out += char(form & 0xFF);
  }
  return true;
}

}  // namespace

bool is_valid_utf8(const std::string& bytes) {
  for (size_t pos = 0; pos < bytes.size();) {
    const size_t len = utf8_character(bytes, pos).second;
    if (len == 0) return false;
    pos += len;
  }
  return true;
}

std::string gb18030_to_utf8(std::string_view bytes) { return decode(bytes, replacement_character, nullptr); }

std::optional<std::string> gb18030_to_utf8_exact(const std::string& bytes) {
  bool had_bad = false;
  std::string text = decode(bytes, "", &had_bad);
  if (had_bad) return std::nullopt;
  return text;
}

std::string utf8_to_gb18030(const std::string& text) {
  if (is_ascii(text)) return text;
  std::string out;
  out.reserve(text.size() + 16);
  for (size_t pos = 0; pos < text.size();) {
    const auto [code, length] = utf8_character(text, pos);
    if (length == 0) {
      out += '?';
      ++pos;
      continue;
    }
    if (!append_gb18030(out, code)) out += '?';
    pos += length;
  }
  return out;
}

}  // namespace brisklet
