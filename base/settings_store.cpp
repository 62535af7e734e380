#include "base/settings_store.h"

#include <charconv>
#include <climits>
#include <mutex>

#include "base/dir_layout.h"
#include "base/file_io.h"
#include "base/ini_text.h"

namespace brisklet::settings {
namespace {

constexpr std::string_view section = "BriskletNEW";

// Writes are read-modify-replace; the lock keeps two threads that write
// different keys from losing one of them.
std::mutex write_lock;

// A value holding a line break would split into lines of its own in the file.
std::string single_line(std::string_view value) {
  std::string out(value);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

}  // namespace

std::string read(std::string_view key, std::string_view fallback) {
  auto bytes = read_file(cfg_file());
  if (!bytes) return std::string(fallback);
  auto value = ini_lookup(*bytes, section, key);
  return value ? *value : std::string(fallback);
}

std::string read(const Key& key) { return read(key.name, key.fallback); }

void write(std::string_view key, std::string_view value) {
  std::lock_guard lock(write_lock);
  std::string bytes = read_file(cfg_file()).value_or("");
  replace_file(cfg_file(), ini_assign(bytes, section, key, single_line(value)));
}

void write(const Key& key, std::string_view value) { write(key.name, value); }

bool read_truth(const Key& key) { return read(key) == yes; }

int read_number(const Key& key) { return parse_number(read(key)); }

int parse_number(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (end == text.data()) return 0;
  if (ec == std::errc::result_out_of_range || value > INT_MAX) return text.front() == '-' ? INT_MIN : INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace brisklet::settings
