#pragma once
// Conversion between UTF-8, the program's own text, and GB18030, the byte form of
// the files that the Windows build writes (a superset of GBK, byte-identical for
// every GBK character). Invalid input never stops a conversion: each bad byte
// becomes one replacement character and the rest of the text is kept. The
// mapping is our own table (base/gb18030_tables.h), the same on every system.
#include <optional>
#include <string>

namespace brisklet {

// GB18030 bytes to UTF-8. Invalid or cut-off sequences become U+FFFD.
std::string gb18030_to_utf8(std::string_view bytes);

// GB18030 bytes to UTF-8, or nothing when any byte sequence is invalid.
std::optional<std::string> gb18030_to_utf8_exact(const std::string& bytes);

// UTF-8 to GB18030 bytes. Invalid UTF-8 bytes become "?", and so does each of
// the few private-use characters that GB18030 has no form for.
std::string utf8_to_gb18030(const std::string& text);

// True when the bytes are well-formed UTF-8.
bool is_valid_utf8(const std::string& bytes);

}  // namespace brisklet
