#include "updates/update_statement.h"

#include <algorithm>
#include <charconv>

namespace brisklet {
namespace {

constexpr std::string_view format_name = "brisklet-update-2";
constexpr std::string_view linux_only_format_name = "brisklet-update-1";  // four lines, no os
constexpr std::string_view linux_only_os = "linux";
constexpr size_t longest_value = 64;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_lower_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f'); }
bool is_name_character(char c) { return is_digit(c) || (c >= 'a' && c <= 'z') || c == '_'; }

bool only(std::string_view text, bool (*allowed)(char)) {
  return !text.empty() && std::all_of(text.begin(), text.end(), allowed);
}

// The value of the first line of `text` when that line is "key=value", and
// the line taken off `text` either way.
std::optional<std::string_view> take_line(std::string_view& text, std::string_view key) {
  const size_t end = text.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end + 1);
  if (line.size() <= key.size() || !line.starts_with(key) || line[key.size()] != '=') return std::nullopt;
  const std::string_view value = line.substr(key.size() + 1);
  if (value.size() > longest_value) return std::nullopt;
  return value;
}

// "5.23": digits, optionally a point and digits.
std::optional<double> read_version(std::string_view text) {
  const size_t point = text.find('.');
  const bool well_formed =
      only(text.substr(0, point), is_digit) && (point == std::string_view::npos || only(text.substr(point + 1), is_digit));
  double version = 0;
  if (!well_formed || std::from_chars(text.data(), text.data() + text.size(), version).ec != std::errc()) return std::nullopt;
  return version;
}

}  // namespace

std::optional<UpdateStatement> read_update_statement(std::string_view text) {
  const auto format = take_line(text, "format");
  if (!format || (*format != format_name && *format != linux_only_format_name)) return std::nullopt;
  const bool names_os = *format == format_name;
  const auto version = take_line(text, "version");
  const auto os = names_os ? take_line(text, "os") : std::optional<std::string_view>(linux_only_os);
  const auto machine = take_line(text, "machine");
  const auto sha256 = take_line(text, "sha256");
  if (!version || !os || !machine || !sha256 || !text.empty()) return std::nullopt;
  const std::optional<double> number = read_version(*version);
  if (!number || !only(*os, is_name_character) || !only(*machine, is_name_character) || sha256->size() != 64 ||
      !only(*sha256, is_lower_hex))
    return std::nullopt;
  return UpdateStatement{*number, std::string(*os), std::string(*machine), std::string(*sha256)};
}

}  // namespace brisklet
