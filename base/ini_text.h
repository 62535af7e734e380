#pragma once
// INI text as the Windows private-profile functions read and write it, on the
// raw file bytes (GB18030). Section and key names match without regard to ASCII
// letter case; blanks around the name and the value are trimmed on reading; the
// first occurrence of a key in the first matching section wins.
#include <optional>
#include <string>
#include <string_view>

namespace brisklet {

// The value of `key` in `section`, as UTF-8, or nothing when absent.
std::optional<std::string> ini_lookup(const std::string& file_bytes, std::string_view section, std::string_view key);

// The file bytes with key = value set in `section`: the key's own line is
// replaced, or the key is added at the end of its section, or the section is
// added at the end. Every other byte stays as it was.
std::string ini_assign(const std::string& file_bytes, std::string_view section, std::string_view key,
                       std::string_view value);

}  // namespace brisklet
