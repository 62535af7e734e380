#include "base/decimal_text.h"

#include <cstdio>

namespace brisklet {

std::string decimal_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  std::string number = text;
  number.erase(number.find_last_not_of('0') + 1);
  if (number.back() == '.') number.pop_back();
  return number;
}

}  // namespace brisklet
