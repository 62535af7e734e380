#pragma once
// The number at the start of a text, as the update server's version fields are
// read: "1.6.4" reads 1.6, "1.10.2" reads 1.1, no number reads 0.
#include <string_view>

namespace brisklet {

// Leading blanks, an optional sign, digits with at most one decimal point, and
// an optional exponent, held as a 32-bit float whatever the locale.
float leading_float(std::string_view text);

}  // namespace brisklet
