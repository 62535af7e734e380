// Operating-system version patterns from manifests. The input is a pattern,
// a newline, and a version text. Whatever the pattern, the match ends, in
// time linear in the text. The pattern's bytes also describe one of the form
// that is read (a byte for the anchors, then a byte a step: its atom and its
// repeat), which must match as the standard library's expressions match.
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>

#include "fuzz_check.h"
#include "launch/version_pattern.h"

using brisklet::fuzz::check;

namespace {

std::string described_pattern(const std::string& bytes) {
  static const char* const atoms[] = {"a",   "1",   "2",   ".",   "-", "\\.",   "\\d",   "\\D",
                                      "\\w", "\\W", "\\s", "\\S", "_", "[a-c]", "[^1.]", "[.2-]"};
  static const char* const repeats[] = {"", "?", "*", "+"};
  if (bytes.empty()) return {};
  std::string pattern = (bytes[0] & 1) ? "^" : "";
  for (size_t i = 1; i < bytes.size() && i <= 8; ++i)  // short enough for a backtracking engine
    pattern += std::string(atoms[bytes[i] & 15]) + repeats[(bytes[i] >> 4) & 3];
  return (bytes[0] & 2) ? pattern + "$" : pattern;
}

// Plain ASCII, where both agree on what the classes hold.
bool printable(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\n');
  const std::string pattern = input.substr(0, split);
  const std::string text = split == std::string::npos ? std::string() : input.substr(split + 1);
  brisklet::version_pattern_matches(pattern, text);

  if (text.size() > 16 || !printable(text)) return 0;
  const std::string described = described_pattern(pattern);
  check(brisklet::version_pattern_matches(described, text) == std::regex_search(text, std::regex(described)),
        "a pattern of the form read matches as the library's expressions do");
  return 0;
}
