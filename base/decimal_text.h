#pragma once
// Numbers as the launcher shows them: six decimals, then trailing zeros and a
// trailing decimal point stripped ("2.86", "1.5", "2", "5.23").
#include <string>

namespace brisklet {

std::string decimal_text(double value);

}  // namespace brisklet
