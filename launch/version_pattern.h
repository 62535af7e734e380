#pragma once
// The pattern a manifest's rule gives for an operating-system version, such
// as "^10\\.5\\.\\d$" or "^10\\.". Manifests come from outside, so a pattern
// is matched in time linear in the version text, with no backtracking and no
// recursion: no pattern can hold the window or exhaust the stack.
#include <cstddef>
#include <string_view>

namespace brisklet {

// A longer pattern is not read. Real ones are a few dozen characters.
inline constexpr size_t max_version_pattern = 256;

// Whether `pattern` matches somewhere in `text`, read as a regular expression
// of the form manifests use: characters that stand for themselves; "." for
// any character; "\d", "\w", "\s" and their capitals; a backslash before any
// other sign for that sign; sets such as "[0-9]" or "[^.]"; each may be
// followed by "?", "*" or "+"; "^" at the start and "$" at the end anchor it.
// A pattern outside that form (groups, alternatives, counted repeats, other
// escapes) or longer than max_version_pattern matches nothing.
bool version_pattern_matches(std::string_view pattern, std::string_view text);

}  // namespace brisklet
