#include "base/installed_versions.h"

#include <algorithm>
#include <filesystem>

#include "base/ascii_case.h"
#include "base/dir_layout.h"
#include "base/path_text.h"

namespace brisklet {
namespace {

// Ascending without regard to ASCII letter case; names equal but for case
// keep a fixed order by their bytes.
bool name_before(const std::string& a, const std::string& b) {
  auto folded_less = [](char x, char y) {
    return static_cast<unsigned char>(ascii_lower(x)) < static_cast<unsigned char>(ascii_lower(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded_less)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded_less)) return false;
  return a < b;
}

}  // namespace

std::vector<std::string> list_installed_versions() {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(versions_dir(), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string name = utf8_of_path(it->path().filename());
    if (!name.empty() && it->is_directory(ec)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), name_before);
  return names;
}

VersionEntry version_entry(const std::string& name) {
  std::error_code ec;
  return {name, std::filesystem::exists(legacy_jar(name), ec), std::filesystem::exists(separate_dir_marker(name), ec)};
}

}  // namespace brisklet
