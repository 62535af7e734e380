#include "launch/required_file.h"

#include <set>

namespace brisklet {

bool is_in_place(const RequiredFile& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file.target, ec);
  if (ec) return false;  // missing, or not a plain file
  return file.size < 0 || int64_t(size) == file.size;
}

std::vector<RequiredFile> files_to_fetch(const std::vector<RequiredFile>& files) {
  std::vector<RequiredFile> out;
  std::set<std::string> seen;
  for (const RequiredFile& file : files)
    if (seen.insert(file.target.string()).second && !is_in_place(file)) out.push_back(file);
  return out;
}

bool is_confined_path(const std::string& rel_path) {
  if (rel_path.empty() || rel_path.front() == '/' || rel_path.find('\\') != std::string::npos ||
      rel_path.find('\0') != std::string::npos)
    return false;
  size_t start = 0;
  for (;;) {
    const size_t end = rel_path.find('/', start);
    const std::string part = rel_path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

}  // namespace brisklet
