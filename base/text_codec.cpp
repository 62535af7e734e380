#include "base/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace brisklet {
namespace {

// Opening a converter costs more than converting a short field, and a list
// converts thousands of them: each thread keeps its converters open.
class OpenConverters {
 public:
  OpenConverters() = default;
  OpenConverters(const OpenConverters&) = delete;
  OpenConverters& operator=(const OpenConverters&) = delete;
  ~OpenConverters() {
    for (const Converter& c : open_) iconv_close(c.cd);
  }

  // A converter in its initial state; (iconv_t)-1 when there is none.
  iconv_t get(const char* to, const char* from) {
    for (const Converter& c : open_) {
      if (std::strcmp(c.to, to) != 0 || std::strcmp(c.from, from) != 0) continue;
      iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
      return c.cd;
    }
    iconv_t cd = iconv_open(to, from);
    if (cd != reinterpret_cast<iconv_t>(-1)) open_.push_back({to, from, cd});
    return cd;
  }

 private:
  struct Converter {
    const char* to;
    const char* from;
    iconv_t cd;
  };
  std::vector<Converter> open_;
};

// Runs iconv over the whole input; on a bad or cut-off sequence it writes
// `replacement`, skips `skip_bad(pos)` bytes and goes on.
template <typename SkipBad>
std::string convert(const char* to, const char* from, std::string_view input, const std::string& replacement,
                    SkipBad skip_bad, bool* had_bad = nullptr) {
  // ASCII reads the same in UTF-8 and GB18030, and most fields are ASCII.
  if (std::all_of(input.begin(), input.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(input);
  thread_local OpenConverters converters;
  iconv_t cd = converters.get(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out;
  out.reserve(input.size() * 3 / 2 + 16);
  char buffer[4096];
  size_t pos = 0;
  while (pos < input.size()) {
    char* in_ptr = const_cast<char*>(input.data() + pos);
    size_t in_left = input.size() - pos;
    char* out_ptr = buffer;
    size_t out_left = sizeof buffer;
    size_t rc = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    int err = errno;
    out.append(buffer, out_ptr - buffer);
    pos = input.size() - in_left;
    if (rc != static_cast<size_t>(-1)) continue;
    if (err == E2BIG) continue;
    // EILSEQ or EINVAL (cut off at the end): replace and step over.
    if (had_bad) *had_bad = true;
    out += replacement;
    pos += skip_bad(pos);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

// Length of the UTF-8 sequence that starts at `pos`, or 0 when it is malformed.
size_t utf8_sequence_length(const std::string& s, size_t pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = byte(pos);
  size_t len;
  unsigned min_code;
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0)
    len = 2, min_code = 0x80;
  else if ((lead & 0xF0) == 0xE0)
    len = 3, min_code = 0x800;
  else if ((lead & 0xF8) == 0xF0)
    len = 4, min_code = 0x10000;
  else
    return 0;
  if (pos + len > s.size()) return 0;
  unsigned code = lead & (0xFF >> (len + 1));
  for (size_t i = 1; i < len; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(pos + i) & 0x3F);
  }
  if (code < min_code || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return len;
}

// One GB18030 character at the start of `bytes` (at most four of them), as a
// code point, and the bytes it took; nothing when the bytes there form no
// character.
struct Decoded {
  char32_t code = 0;
  size_t length = 0;
};
std::optional<Decoded> decode_one(std::string_view bytes) {
  thread_local OpenConverters converters;
  iconv_t cd = converters.get("UTF-32LE", "GB18030");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char* in_ptr = const_cast<char*>(bytes.data());
  size_t in_left = std::min<size_t>(bytes.size(), 4);
  unsigned char out[4];
  char* out_ptr = reinterpret_cast<char*>(out);
  size_t out_left = sizeof out;
  // Room for one character only: iconv stops after it (E2BIG) or fails on it.
  iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  if (out_left != 0) return std::nullopt;
  return Decoded{char32_t(out[0] | out[1] << 8 | out[2] << 16 | char32_t(out[3]) << 24), size_t(in_ptr - bytes.data())};
}

// The two-byte characters (lead 0x81..0xFE, trail 0x40..0xFE), which hold
// every GBK character, looked up by their bytes; 0 where the converter must
// decide (0x7F, or a pair that is no character). Asked of the converter once,
// a lead byte's row in one call, so a long text costs a lookup a character
// instead of a converter call.
class PairTable {
 public:
  PairTable() {
    iconv_t cd = iconv_open("UTF-32LE", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      std::string row;
      for (int trail = 0x40; trail <= 0xFE; ++trail)
        if (trail != 0x7F) row += {char(lead), char(trail)};
      if (!fill_row(cd, lead, row)) fill_row_by_pair(lead, row);
    }
    iconv_close(cd);
  }
  // 0 when the bytes are no pair of the table.
  char16_t at(unsigned char lead, unsigned char trail) const {
    if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE) return 0;
    return codes_[slot(lead, trail)];
  }

 private:
  static size_t slot(int lead, int trail) { return size_t(lead - 0x81) * 191 + size_t(trail - 0x40); }

  void set(int lead, int trail, char32_t code) {
    if (code <= 0xFFFF) codes_[slot(lead, trail)] = char16_t(code);
  }

  // The whole row at once; false when some pair of it failed.
  bool fill_row(iconv_t cd, int lead, const std::string& row) {
    std::vector<unsigned char> out(row.size() * 2);
    char* in_ptr = const_cast<char*>(row.data());
    size_t in_left = row.size();
    char* out_ptr = reinterpret_cast<char*>(out.data());
    size_t out_left = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1) || out_left != 0) return false;
    for (size_t k = 0; k < row.size() / 2; ++k) {
      const unsigned char* c = &out[k * 4];
      set(lead, static_cast<unsigned char>(row[k * 2 + 1]),
          char32_t(c[0] | c[1] << 8 | c[2] << 16 | char32_t(c[3]) << 24));
    }
    return true;
  }

  void fill_row_by_pair(int lead, const std::string& row) {
    for (size_t k = 0; k < row.size(); k += 2) {
      const std::optional<Decoded> d = decode_one(std::string_view(row).substr(k, 2));
      if (d && d->length == 2) set(lead, static_cast<unsigned char>(row[k + 1]), d->code);
    }
  }

  std::array<char16_t, 126 * 191> codes_{};
};

// Writes `code` as UTF-8 at `out`; returns the end.
char* put_utf8(char* out, char32_t code) {
  if (code < 0x80) {
    *out++ = char(code);
  } else if (code < 0x800) {
    *out++ = char(0xC0 | code >> 6);
    *out++ = char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out++ = char(0xE0 | code >> 12);
    *out++ = char(0x80 | (code >> 6 & 0x3F));
    *out++ = char(0x80 | (code & 0x3F));
  } else {
    *out++ = char(0xF0 | code >> 18);
    *out++ = char(0x80 | (code >> 12 & 0x3F));
    *out++ = char(0x80 | (code >> 6 & 0x3F));
    *out++ = char(0x80 | (code & 0x3F));
  }
  return out;
}

}  // namespace

bool is_valid_utf8(const std::string& bytes) {
  for (size_t pos = 0; pos < bytes.size();) {
    size_t len = utf8_sequence_length(bytes, pos);
    if (len == 0) return false;
    pos += len;
  }
  return true;
}

std::string gb18030_to_utf8(std::string_view bytes) {
  static const PairTable pairs;
  // No character takes more bytes in UTF-8 than three for each of its own.
  std::string out(bytes.size() * 3, '\0');
  char* end = out.data();
  for (size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      *end++ = char(lead);
      ++i;
      continue;
    }
    const char16_t pair = i + 1 < bytes.size() ? pairs.at(lead, static_cast<unsigned char>(bytes[i + 1])) : 0;
    if (pair != 0) {
      end = put_utf8(end, pair);
      i += 2;
      continue;
    }
    // A four-byte form, or bytes that form no character: one replacement
    // character for the byte that starts nothing, and on with the next.
    const std::optional<Decoded> d = decode_one(bytes.substr(i));
    end = put_utf8(end, d ? d->code : U'\uFFFD');
    i += d ? d->length : 1;
  }
  out.resize(size_t(end - out.data()));
  return out;
}

std::optional<std::string> gb18030_to_utf8_exact(const std::string& bytes) {
  bool had_bad = false;
  std::string text = convert(
      "UTF-8", "GB18030", bytes, "", [](size_t) { return size_t{1}; }, &had_bad);
  if (had_bad) return std::nullopt;
  return text;
}

std::string utf8_to_gb18030(const std::string& text) {
  return convert("GB18030", "UTF-8", text, "?", [&](size_t pos) {
    size_t len = utf8_sequence_length(text, pos);
    return len == 0 ? size_t{1} : len;
  });
}

}  // namespace brisklet
