#include "updates/server_list.h"

#include <gtest/gtest.h>

#include <random>

#include "base/gbk_fields.h"
#include "base/text_codec.h"

using namespace brisklet;

namespace {

using Records = std::vector<ServerRecord>;

// GBK bytes of a UTF-8 text, as the update server writes its lists.
std::string gbk(const std::string& text) { return utf8_to_gb18030(text); }

}  // namespace

TEST(ServerList, CutsRecordsAndFieldsAsTheServerWritesThem) {
  struct Case {
    const char* what;
    std::string bytes;
    Records records;
  };
  const Records two = {{"1.6.4", "X", "about", "http://h/a.zip"}, {"1.5", "Y", "more", "http://h/b.zip"}};
  const Case cases[] = {
      {"final @", "1.6.4|X|about|http://h/a.zip@1.5|Y|more|http://h/b.zip@", two},
      {"no final @", "1.6.4|X|about|http://h/a.zip@1.5|Y|more|http://h/b.zip", two},
      {"CR LF after each @", "1.6.4|X|about|http://h/a.zip@\r\n1.5|Y|more|http://h/b.zip@\r\n", two},
      {"CR LF inside fields", "1.6\r\n.4|X|ab\r\nout|http://h/a.zip@1.5|Y|more|http://h/\r\nb.zip@", two},
      {"empty records", "@@1.6.4|X|about|http://h/a.zip@@\r\n@1.5|Y|more|http://h/b.zip@", two},
      {"lone CR and LF stay", "a\rb|c\nd@", {{"a\rb", "c\nd"}}},
      {"short and long records", "1.2|only@a|b|c|d|e@", {{"1.2", "only"}, {"a", "b", "c", "d", "e"}}},
      {"empty fields stay", "||@", {{"", "", ""}}},
      {"text ends at a zero byte", std::string("a|b@c\0|d@", 9), {{"a", "b"}, {"c"}}},
      {"empty text", "", {}},
      {"only separators and line ends", "@\r\n@@", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_server_list(c.bytes), c.records) << c.what;
}

TEST(ServerList, SeparatorBytesInsideDoubleByteCharactersDoNotCut) {
  // 亅 is 0x81 0x7C and 癅 is 0xB0 0x40: their second bytes are "|" and "@".
  const std::string text = gbk("1.7.10|工业亅整合|含癅说明|http://h/p.zip@1.8|高清材质|说明|http://h/q.zip@");
  EXPECT_EQ(parse_server_list(text), (Records{{"1.7.10", "工业亅整合", "含癅说明", "http://h/p.zip"},
                                              {"1.8", "高清材质", "说明", "http://h/q.zip"}}));
  // A CR LF between a lead byte and "|" is removed first, so the two then form one character.
  EXPECT_EQ(parse_server_list("a\x81\r\n|b"), (Records{{"a亅b"}}));
}

// The list is converted whole and cut afterwards; that must cut exactly where
// stepping over the GBK bytes does, whatever the bytes: lead bytes before
// separators, digits of four-byte forms, bytes that start nothing.
TEST(ServerList, CutsWhereTheBytewiseGbkCutDoes) {
  const std::string alphabet = "|@a0\x30\x39\x81\x84\xA1\xB0\xD5\xE6\xFE\x7F\x80\xFF\x40\x7C\x31\xE3\x32\x9A\x36";
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    for (int k = int(random() % 24); k > 0; --k) bytes += alphabet[random() % alphabet.size()];
    Records bytewise;
    for (std::string_view record : split_gbk(bytes, '@')) {
      if (record.empty()) continue;
      ServerRecord fields;
      for (std::string_view piece : split_gbk(record, '|')) fields.push_back(gb18030_to_utf8(piece));
      bytewise.push_back(fields);
    }
    ASSERT_EQ(parse_server_list(bytes), bytewise) << testing::PrintToString(bytes);
  }
}

TEST(ServerList, FieldsBeyondTheRecordAreEmpty) {
  const ServerRecord record = {"1.2", "name"};
  EXPECT_EQ(field(record, 1), "1.2");
  EXPECT_EQ(field(record, 2), "name");
  EXPECT_EQ(field(record, 3), "");
  EXPECT_EQ(field(record, 0), "");
  EXPECT_EQ(leading_fields(record, 3), (ServerRecord{"1.2", "name", ""}));
  EXPECT_EQ(leading_fields(record, 1), (ServerRecord{"1.2"}));
}
