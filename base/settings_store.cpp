#include "base/settings_store.h"

#include <charconv>
#include <climits>

#include "base/dir_layout.h"
#include "base/ini_text.h"
#include "platform/file_io.h"
#include "platform/file_lock.h"

namespace brisklet::settings {
namespace {

constexpr std::string_view section = "BriskletNEW";

// Far longer than a live writer leaves its temporary file untouched.
constexpr std::chrono::minutes leftover_age{10};

// A value holding a line break would split into lines of its own in the file.
std::string single_line(std::string_view value) {
  std::string out(value);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

bool write_unlocked(std::string_view key, std::string_view value) {
  ReadProblem problem = ReadProblem::none;
  auto bytes = read_file(cfg_file(), &problem);
  // Only a missing file counts as empty; rewriting one that could not be read
  // would throw away every other setting in it.
  if (!bytes && problem != ReadProblem::missing) return false;
  return replace_file(cfg_file(), ini_assign(bytes.value_or(""), section, key, single_line(value)));
}

}  // namespace

std::string read(std::string_view key, std::string_view fallback) {
  auto bytes = read_file(cfg_file());
  if (!bytes) return std::string(fallback);
  auto value = ini_lookup(*bytes, section, key);
  return value ? *value : std::string(fallback);
}

std::string read(const Key& key) { return read(key.name, key.fallback); }

// Writes are read-modify-replace, so they take turns under a lock on a file
// beside the cfg: a writer in another process (or thread) never replaces the
// file with a copy that misses the key just written.
bool write(std::string_view key, std::string_view value) {
  return with_exclusive_lock(cfg_lock_file(), [&] { return write_unlocked(key, value); });
}

bool write(const Key& key, std::string_view value) { return write(key.name, value); }

void remove_leftovers() { remove_stale_temporaries(cfg_file().parent_path(), leftover_age); }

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
