#pragma once
// ${name} placeholders filled in one pass: a value is inserted as it is and
// never scanned again, so a player name such as "${auth_access_token}" stays
// a name. Unknown placeholders are left as written.
#include <map>
#include <string>
#include <string_view>

namespace brisklet {

using PlaceholderValues = std::map<std::string, std::string, std::less<>>;

std::string fill_placeholders_once(std::string_view text, const PlaceholderValues& values);

}  // namespace brisklet
