#include "base/leading_number.h"

#include <charconv>
#include <string>

namespace brisklet {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

size_t skip_digits(std::string_view text, size_t i) {
  while (i < text.size() && is_digit(text[i])) ++i;
  return i;
}

}  // namespace

float leading_float(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && is_blank(text[i])) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  const size_t digits_start = i;
  i = skip_digits(text, i);
  size_t mantissa_digits = i - digits_start;
  if (i < text.size() && text[i] == '.') {
    const size_t after_point = i + 1;
    const size_t end = skip_digits(text, after_point);
    mantissa_digits += end - after_point;
    i = end;
  }
  if (mantissa_digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t k = i + 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    if (k < text.size() && is_digit(text[k])) i = skip_digits(text, k);
  }
  number.append(text.substr(digits_start, i - digits_start));
  float value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value;
}

}  // namespace brisklet
