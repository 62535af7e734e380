#include "launch/version_pattern.h"

#include <bitset>
#include <cctype>
#include <optional>
#include <vector>

namespace brisklet {
namespace {

using CharSet = std::bitset<256>;

// One place of the pattern: the characters it takes, and how often.
struct Step {
  CharSet chars;
  bool optional = false;  // "?" or "*"
  bool repeats = false;   // "*" or "+"
};

struct Pattern {
  std::vector<Step> steps;
  bool at_start = false, at_end = false;
};

CharSet chars_where(int (*test)(int)) {
  CharSet set;
  for (int c = 0; c < 256; ++c)
    if (c < 128 && test(c)) set.set(size_t(c));
  return set;
}

int is_word_char(int c) { return std::isalnum(c) || c == '_'; }

// "\d", "\w", "\s" and their capitals.
std::optional<CharSet> named_set(char letter) {
  CharSet set;
  switch (letter | 0x20) {
    case 'd':
      set = chars_where([](int c) { return int(std::isdigit(c)); });
      break;
    case 'w':
      set = chars_where(is_word_char);
      break;
    case 's':
      set = chars_where([](int c) { return int(std::isspace(c)); });
      break;
    default:
      return std::nullopt;
  }
  return letter >= 'a' ? set : ~set;
}

// The escape at p[at] == '\\' added to `set`; false when it is not one read here.
bool read_escape(std::string_view p, size_t& at, CharSet& set) {
  if (at + 1 >= p.size()) return false;
  const char letter = p[at + 1];
  at += 2;
  if (auto named = named_set(letter)) {
    set |= *named;
    return true;
  }
  if (std::isalnum(static_cast<unsigned char>(letter))) return false;  // \b, \n, \1 and the like
  set.set(static_cast<unsigned char>(letter));
  return true;
}

// The set at p[at] == '[', as "[0-9a-f]" or "[^.]".
bool read_set(std::string_view p, size_t& at, CharSet& set) {
  ++at;
  const bool negated = at < p.size() && p[at] == '^';
  if (negated) ++at;
  CharSet in;
  while (at < p.size() && p[at] != ']') {
    if (p[at] == '\\') {
      if (!read_escape(p, at, in)) return false;
      continue;
    }
    const auto from = static_cast<unsigned char>(p[at++]);
    if (at + 1 < p.size() && p[at] == '-' && p[at + 1] != ']') {
      const auto to = static_cast<unsigned char>(p[at + 1]);
      if (to == '\\' || to < from) return false;
      for (unsigned c = from; c <= to; ++c) in.set(c);
      at += 2;
    } else {
      in.set(from);
    }
  }
  if (at == p.size()) return false;  // never closed
  ++at;
  set = negated ? ~in : in;
  return true;
}

std::optional<Pattern> read_pattern(std::string_view p) {
  if (p.size() > max_version_pattern) return std::nullopt;
  Pattern out;
  size_t at = 0;
  if (at < p.size() && p[at] == '^') {
    out.at_start = true;
    ++at;
  }
  while (at < p.size()) {
    const char c = p[at];
    if (c == '$' && at + 1 == p.size()) {
      out.at_end = true;
      break;
    }
    Step step;
    if (c == '\\') {
      if (!read_escape(p, at, step.chars)) return std::nullopt;
    } else if (c == '[') {
      if (!read_set(p, at, step.chars)) return std::nullopt;
    } else if (c == '.') {
      step.chars.set().reset('\n').reset('\r');
      ++at;
    } else if (std::string_view("()|{}?*+^$]").find(c) != std::string_view::npos) {
      return std::nullopt;
    } else {
      step.chars.set(static_cast<unsigned char>(c));
      ++at;
    }
    if (at < p.size() && (p[at] == '?' || p[at] == '*' || p[at] == '+')) {
      step.optional = p[at] != '+';
      step.repeats = p[at] != '?';
      ++at;
    }
    out.steps.push_back(step);
  }
  return out;
}

// Marks the places reached from marked ones past optional steps.
void skip_optional(const Pattern& p, std::vector<char>& at) {
  for (size_t k = 0; k < p.steps.size(); ++k)
    if (at[k] && p.steps[k].optional) at[k + 1] = true;
}

// All places of the pattern are followed at once, one text character at a
// time: a place is either reached or not, so the work is the text's length
// times the pattern's.
bool search(const Pattern& p, std::string_view text) {
  const size_t end = p.steps.size();
  std::vector<char> at(end + 1, false), next(end + 1, false);
  for (size_t pos = 0;; ++pos) {
    if (pos == 0 || !p.at_start) at[0] = true;  // a match may begin here
    skip_optional(p, at);
    if (at[end] && (!p.at_end || pos == text.size())) return true;
    if (pos == text.size()) return false;
    const auto c = static_cast<unsigned char>(text[pos]);
    std::fill(next.begin(), next.end(), false);
    for (size_t k = 0; k < end; ++k) {
      if (!at[k] || !p.steps[k].chars.test(c)) continue;
      next[k + 1] = true;
      if (p.steps[k].repeats) next[k] = true;
    }
    at.swap(next);
  }
}

}  // namespace

bool version_pattern_matches(std::string_view pattern, std::string_view text) {
  const std::optional<Pattern> read = read_pattern(pattern);
  return read && search(*read, text);
}

}  // namespace brisklet
