#include "launch/required_file.h"

#include <set>

#include "launch/verified_files.h"

namespace brisklet {

std::vector<RequiredFile> files_to_fetch(const std::vector<RequiredFile>& files, const Path& stamp_file) {
  std::vector<const RequiredFile*> unique;
  std::set<std::string> seen;
  for (const RequiredFile& file : files)
    if (seen.insert(file.target.string()).second) unique.push_back(&file);
  std::vector<FileCheck> checks;
  for (const RequiredFile* file : unique) {
    checks.push_back({file->target, file->size, {}});
    if (!file->sha1.empty()) checks.back().sha1s.push_back(file->sha1);
  }
  const std::vector<bool> in_place = files_in_place(checks, stamp_file);
  std::vector<RequiredFile> out;
  for (size_t i = 0; i < unique.size(); ++i)
    if (!in_place[i]) out.push_back(*unique[i]);
  return out;
}

}  // namespace brisklet
