// The codec's tables against the system's iconv, where there is one: every
// two-byte sequence, every four-byte one of the Basic Multilingual Plane,
// every character of it both ways, and the byte-by-byte replacement of bad
// input. A table written wrong, or an index computed one off, shows here.
#include <gtest/gtest.h>
#include <iconv.h>

#include <random>
#include <string>

#include "base/text_codec.h"

using namespace brisklet;

namespace {

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The whole input converted, or nothing when any of it is invalid.
  std::optional<std::string> convert(std::string_view input) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    size_t in_left = input.size();
    char buffer[64];
    char* out = buffer;
    size_t out_left = sizeof buffer;
    if (iconv(cd_, &in, &in_left, &out, &out_left) == static_cast<size_t>(-1) || in_left != 0) return std::nullopt;
    return std::string(buffer, out - buffer);
  }

  // As the codec promises: each byte that starts no valid sequence becomes
  // U+FFFD, the rest converted.
  std::string convert_replacing(std::string_view input) {
    std::string text;
    for (size_t pos = 0; pos < input.size();) {
      size_t length = 1;
      while (length <= 4 && pos + length <= input.size() && !convert(input.substr(pos, length))) ++length;
      if (length > 4 || pos + length > input.size()) {
        text += "\xEF\xBF\xBD";
        ++pos;
      } else {
        text += *convert(input.substr(pos, length));
        pos += length;
      }
    }
    return text;
  }

 private:
  iconv_t cd_;
};

std::string four_bytes(uint32_t linear) {
  std::string s(4, '\0');
  s[3] = char(0x30 + linear % 10);
  linear /= 10;
  s[2] = char(0x81 + linear % 126);
  linear /= 126;
  s[1] = char(0x30 + linear % 10);
  s[0] = char(0x81 + linear / 10);
  return s;
}

std::string utf8_of(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += char(c);
  } else if (c < 0x800) {
    s += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
  } else if (c < 0x10000) {
    s += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
  } else {
    s += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
          char(0x80 | (c & 0x3F))};
  }
  return s;
}

}  // namespace

TEST(TextCodecTables, EveryTwoAndFourByteSequenceDecodesAsIconvDoes) {
  Iconv decode("UTF-8", "GB18030");
  ASSERT_TRUE(decode.ok());
  int differing = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x30; trail <= 0xFF; ++trail) {
      const std::string bytes{char(lead), char(trail)};
      if (const auto expected = decode.convert(bytes))
        differing += gb18030_to_utf8(bytes) != *expected;
    }
  // The Basic Multilingual Plane and a little past its end, the first and last
  // characters above it, and a sample between.
  std::vector<uint32_t> indices;
  for (uint32_t i = 0; i < 39500; ++i) indices.push_back(i);
  for (uint32_t i = 188990; i < 1237590; i += i < 189010 || i > 1237570 ? 1 : 997) indices.push_back(i);
  for (const uint32_t linear : indices) {
    const std::string bytes = four_bytes(linear);
    const auto expected = decode.convert(bytes);
    differing += expected ? gb18030_to_utf8(bytes) != *expected : gb18030_to_utf8_exact(bytes).has_value();
  }
  EXPECT_EQ(differing, 0);
}

TEST(TextCodecTables, EveryCharacterEncodesAsIconvDoes) {
  Iconv encode("GB18030", "UTF-8");
  ASSERT_TRUE(encode.ok());
  int differing = 0;
  for (char32_t c = 0x80; c < 0x110000; c += c < 0x10000 ? 1 : 101) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    differing += utf8_to_gb18030(utf8_of(c)) != encode.convert(utf8_of(c)).value_or("?");
  }
  // The six characters with a two-byte form above the plane. Characters that
  // have no form (some of the private use area) become "?".
  for (const char32_t c : {0x20087, 0x20089, 0x200CC, 0x215D7, 0x2298F, 0x241FE})
    differing += utf8_to_gb18030(utf8_of(c)) != encode.convert(utf8_of(c)).value_or("?");
  EXPECT_EQ(differing, 0);
}

TEST(TextCodecTables, BadBytesAreReplacedOneByOneAsIconvWouldLeaveThem) {
  Iconv decode("UTF-8", "GB18030");
  ASSERT_TRUE(decode.ok());
  const std::string alphabet = "a0\x39\x40\x7F\x80\x81\x84\x90\xA4\xE3\xFE\xFF";
  std::mt19937 random(18030);
  for (int i = 0; i < 5000; ++i) {
    std::string bytes(1 + random() % 10, ' ');
    for (char& b : bytes) b = alphabet[random() % alphabet.size()];
    EXPECT_EQ(gb18030_to_utf8(bytes), decode.convert_replacing(bytes)) << testing::PrintToString(bytes);
  }
}
