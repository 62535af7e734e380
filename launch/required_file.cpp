#include "launch/required_file.h"

#include <set>

#include "base/path_text.h"
#include "launch/verified_files.h"

namespace brisklet {

BatchItem required_file(const Path& target, std::string url, const std::string& sha1, int64_t size) {
  BatchItem file{utf8_of_path(target.lexically_relative(game_dir())), std::move(url), target, {}, size};
  if (!sha1.empty()) file.sha1s.push_back(sha1);
  return file;
}

std::vector<BatchItem> files_to_fetch(const std::vector<BatchItem>& files, const Path& stamp_file) {
  std::vector<const BatchItem*> unique;
  std::set<std::string> seen;
  for (const BatchItem& file : files)
    if (seen.insert(utf8_of_path(file.target)).second) unique.push_back(&file);
  std::vector<FileCheck> checks;
  for (const BatchItem* file : unique) checks.push_back({file->target, file->size, file->sha1s});
  const std::vector<bool> in_place = files_in_place(checks, stamp_file);
  std::vector<BatchItem> out;
  for (size_t i = 0; i < unique.size(); ++i)
    if (!in_place[i]) out.push_back(*unique[i]);
  return out;
}

}  // namespace brisklet
