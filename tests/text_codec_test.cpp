#include "base/text_codec.h"

#include <gtest/gtest.h>

using namespace brisklet;

TEST(TextCodec, GbkBytesRoundTrip) {
  // "真" and "随机皮肤" as the Windows build writes them (code page 936).
  const std::string gbk_true = "\xD5\xE6";
  const std::string gbk_random_skin = "\xCB\xE6\xBB\xFA\xC6\xA4\xB7\xF4";
  EXPECT_EQ(gb18030_to_utf8(gbk_true), "真");
  EXPECT_EQ(gb18030_to_utf8(gbk_random_skin), "随机皮肤");
  EXPECT_EQ(utf8_to_gb18030("真"), gbk_true);
  EXPECT_EQ(utf8_to_gb18030("随机皮肤"), gbk_random_skin);
  EXPECT_EQ(utf8_to_gb18030("java路径=C:\\Java\\bin\\javaw.exe"), "java\xC2\xB7\xBE\xB6=C:\\Java\\bin\\javaw.exe");
}

TEST(TextCodec, CharactersOutsideGbkSurviveTheRoundTrip) {
  for (const std::string text : {"😀 emoji", "한국어", "Ω≈ç√", "ſ"}) {
    EXPECT_EQ(gb18030_to_utf8(utf8_to_gb18030(text)), text) << text;
  }
}

TEST(TextCodec, InvalidBytesAreReplacedAndTheRestKept) {
  struct Case {
    std::string input;
    std::string expected;
  };
  const Case gb_cases[] = {
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},                                             // a byte that starts nothing
      {"\xD5\xE6\xD5", "真\xEF\xBF\xBD"},                // cut off after a lead byte
      {"\x81\x30\x81", "\xEF\xBF\xBD\x30\xEF\xBF\xBD"},  // cut-off four-byte form
      {"\x81\x7F|", "\xEF\xBF\xBD\x7F|"},                // a lead byte before no second byte
      {"\x81\x30\x81\x30\xD5\xE6", "\xC2\x80真"},        // a four-byte form among double-byte ones
  };
  for (const Case& c : gb_cases) EXPECT_EQ(gb18030_to_utf8(c.input), c.expected);

  const Case utf_cases[] = {
      {"a\xC3"
       "b",
       "a?b"},                            // lead byte without its continuation
      {"\xED\xA0\x80x", "???x"},          // a surrogate, byte by byte
      {"\xE7\x9C\x9F\xE7", "\xD5\xE6?"},  // cut off at the end
      {"\xC0\xAF", "??"},                 // overlong form
  };
  for (const Case& c : utf_cases) EXPECT_EQ(utf8_to_gb18030(c.input), c.expected);
}

TEST(TextCodec, LongTextsConvertWhole) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "真假";
  EXPECT_EQ(gb18030_to_utf8(utf8_to_gb18030(text)), text);
}

TEST(TextCodec, Utf8Validity) {
  EXPECT_TRUE(is_valid_utf8("真 ok"));
  EXPECT_FALSE(is_valid_utf8("\xD5\xE6"));
  EXPECT_TRUE(is_valid_utf8(""));
}

TEST(TextCodec, FourByteFormsAndTheEdgesOfTheMapping) {
  struct Case {
    std::string gb;
    std::string utf8;
  };
  const Case both_ways[] = {
      {"\x81\x30\x81\x30", "\xC2\x80"},          // U+0080, the first four-byte form
      {"\x84\x31\xA4\x39", "\xEF\xBF\xBF"},      // U+FFFF, the last of the plane
      {"\x90\x30\x81\x30", "\xF0\x90\x80\x80"},  // U+10000
      {"\xE3\x32\x9A\x35", "\xF4\x8F\xBF\xBF"},  // U+10FFFF
      {"\xFE\x51", "\xF0\xA0\x82\x87"},          // U+20087 keeps its two-byte form
      {"\xA8\xBC", "\xE1\xB8\xBF"},              // U+1E3F, out of the order of the others
      {"\x81\x35\xF4\x37", "\xEE\x9F\x87"},      // U+E7C7, its partner
  };
  for (const Case& c : both_ways) {
    EXPECT_EQ(gb18030_to_utf8(c.gb), c.utf8);
    EXPECT_EQ(utf8_to_gb18030(c.utf8), c.gb);
  }
  EXPECT_EQ(gb18030_to_utf8("\x95\x32\x90\x31"), "\xF0\xA0\x82\x87");  // U+20087's four-byte form reads too
  const Case bad[] = {
      {"\x84\x31\xA5\x30", "\xEF\xBF\xBD" "1\xEF\xBF\xBD" "0"},  // just past the plane's forms
      {"\xE3\x32\x9A\x36", "\xEF\xBF\xBD" "2\xEF\xBF\xBD" "6"},  // just past U+10FFFF
  };
  for (const Case& c : bad) {
    EXPECT_EQ(gb18030_to_utf8(c.gb), c.utf8);
    EXPECT_FALSE(gb18030_to_utf8_exact(c.gb));
  }
  EXPECT_EQ(utf8_to_gb18030("a\xEE\x9E\x8D" "b"), "a?b");  // U+E78D: a private-use character with no form
}
