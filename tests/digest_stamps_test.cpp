#include "launch/digest_stamps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "named_pipes.h"
#include "test_support.h"

using namespace brisklet;

namespace {

const std::string digest_a = "5fdf1bd80b204245af760042d2e546d87666e288";
const std::string digest_b = "0123456789abcdef0123456789abcdef01234567";

DigestStamps two_stamps() {
  return {{"libraries/a b/空格 名字.jar", {digest_a, {14725, 1700000000123456789, 42, 1700000000987654321}}},
          {"versions/1.20.1/1.20.1.jar", {digest_b, {0, -5, 18446744073709551615u, -7}}}};
}

// `count` stamps of long paths, as many as a large asset index has objects.
std::string many_lines(int count) {
  std::string lines = "brisklet digest stamps 2 " + std::to_string(count) + "\n";
  for (int i = 0; i < count; ++i)
    lines += digest_a + " 1 2 3 4 assets/objects/5f/" + std::to_string(i) + std::string(80, 'x') + "\n";
  return lines;
}

}  // namespace

TEST(DigestStamps, WhatIsWrittenIsReadBack) {
  test::TempRunDir run_dir;
  const Path file = version_digest_stamps("v");
  std::filesystem::create_directories(file.parent_path());
  DigestStamps stamps = two_stamps();
  ASSERT_TRUE(write_digest_stamps(file, stamps));
  EXPECT_EQ(read_digest_stamps(file), stamps);

  stamps["odd\nname"] = {digest_a, {1, 1, 1, 1}};  // a path a line cannot hold is left out
  ASSERT_TRUE(write_digest_stamps(file, stamps));
  EXPECT_EQ(read_digest_stamps(file), two_stamps());

  test::write_bytes(file, many_lines(20000));  // far more than the largest index needs
  EXPECT_EQ(read_digest_stamps(file).size(), 20000u);
}

TEST(DigestStamps, ADamagedFileReadsAsNoStampsAtAll) {
  test::TempRunDir run_dir;
  const Path file = version_digest_stamps("v");
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(write_digest_stamps(file, two_stamps()));
  const std::string good = test::read_bytes(file);
  std::vector<std::string> parts;  // the header and two lines
  for (size_t start = 0, end; (end = good.find('\n', start)) != std::string::npos; start = end + 1)
    parts.push_back(good.substr(start, end - start));
  ASSERT_EQ(parts.size(), 3u);
  const std::string &header = parts[0], &first = parts[1], &second = parts[2];
  auto lines = [](std::initializer_list<std::string> pieces) {
    std::string text;
    for (const std::string& piece : pieces) text += piece + "\n";
    return text;
  };

  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"empty", ""},
      {"cut inside a line", good.substr(0, good.size() - 3)},
      {"cut at a line's end", lines({header, first})},
      {"a line more than counted", lines({header, first, second, digest_a + " 1 1 1 extra"})},
      {"bytes after the last line", good + "x"},
      {"another format", lines({"brisklet digest stamps 3 2", first, second})},
      {"a count that is no number", lines({"brisklet digest stamps 2 2x", first, second})},
      {"the first form, without change times", lines({"brisklet digest stamps 1 1", digest_a + " 1 2 3 a.jar"})},
      {"a line without its change time", lines({"brisklet digest stamps 2 1", digest_a + " 1 2 3 a.jar"})},
      {"a digest cut short", lines({header, first.substr(1), second})},
      {"a digest that is no hex", lines({header, std::string(40, 'g') + first.substr(40), second})},
      {"a negative size", lines({header, digest_a + " -1 1 1 path", second})},
      {"a field missing", lines({header, digest_a + " 1 1 path", second})},
      {"a path twice", lines({header, first, first})},
      {"larger than any we write", many_lines(80000)},
  };
  for (const auto& [what, text] : damaged) {
    test::write_bytes(file, text);
    EXPECT_TRUE(read_digest_stamps(file).empty()) << what;
  }

  // Not a plain file: never read, never waited on.
  std::filesystem::remove(file);
  if (test::make_named_pipe(file)) {
    EXPECT_TRUE(read_digest_stamps(file).empty());
    std::filesystem::remove(file);
  }
  std::filesystem::create_directories(file);
  EXPECT_TRUE(read_digest_stamps(file).empty());
  EXPECT_FALSE(write_digest_stamps(file, two_stamps()));
}
