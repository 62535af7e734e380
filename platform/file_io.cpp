// The parts of file_io.h that need nothing of the system beyond the
// standard library; the rest lies in each system's folder.
#include "platform/file_io.h"

#include <random>
#include <string_view>

#include "platform/link_target.h"
#include "platform/path_text.h"

namespace brisklet {
namespace {

constexpr std::string_view temp_prefix = ".brisklet-";
constexpr std::string_view temp_suffix = ".part";
constexpr std::string_view temp_letters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t temp_random_letters = 10;

bool is_temporary_name(std::string_view name) {
  if (name.size() != temp_prefix.size() + temp_random_letters + temp_suffix.size()) return false;
  if (!name.starts_with(temp_prefix) || !name.ends_with(temp_suffix)) return false;
  return name.substr(temp_prefix.size(), temp_random_letters).find_first_not_of(temp_letters) == std::string::npos;
}

// From the system's random source (getrandom, rand_s), not a seeded sequence.
std::string random_letters(size_t count) {
  std::random_device device;
  std::string letters;
  for (size_t i = 0; i < count; ++i) letters += temp_letters[device() % temp_letters.size()];
  return letters;
}

}  // namespace

std::filesystem::path final_target(const std::filesystem::path& file) {
  std::filesystem::path at = file;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(at, ec)) return at;
    std::filesystem::path link = std::filesystem::read_symlink(at, ec);
    if (ec) return {};
    at = link.is_absolute() ? link : at.parent_path() / link;
  }
  return {};
}

std::filesystem::path temporary_sibling(const std::filesystem::path& file) {
  return file.parent_path() /
         (std::string(temp_prefix) + random_letters(temp_random_letters) + std::string(temp_suffix));
}

bool copy_file_into_place(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::create_directories(to.parent_path(), ec);
  const std::filesystem::path temp = temporary_sibling(to);
  bool ok = std::filesystem::copy_file(from, temp, ec) && move_into_place(temp, to);
  if (!ok) std::filesystem::remove(temp, ec);
  return ok;
}

void remove_stale_temporaries(const std::filesystem::path& folder, std::chrono::seconds age) {
  const auto now = std::filesystem::file_time_type::clock::now();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!is_temporary_name(utf8_of_path(entry.path().filename()))) continue;
    std::error_code time_ec;
    const auto written = std::filesystem::last_write_time(entry.path(), time_ec);
    if (!time_ec && now - written > age) std::filesystem::remove(entry.path(), time_ec);
  }
}

// Each system reads with no limit where it is given 0.
std::optional<std::string> read_file(const std::filesystem::path& file, ReadProblem* problem) {
  return read_file_up_to(file, 0, problem);
}

}  // namespace brisklet
