#include "manage/legacy_import.h"

#include <filesystem>

#include "base/dir_layout.h"
#include "platform/file_io.h"
#include "base/folder_copy.h"
#include "base/text_codec.h"

namespace brisklet {

namespace fs = std::filesystem;

bool legacy_import_due() {
  std::error_code ec;
  // A link would not be copied, so it cannot make an installation either.
  return fs::is_regular_file(fs::symlink_status(bin_dir() / "minecraft.jar", ec)) &&
         !fs::exists(fs::symlink_status(import_marker(), ec));
}

std::string import_folder_name(const std::string& typed) {
  if (typed.empty() || typed.front() == '/' || typed.front() == '\\') return "";
  std::string folder, part;
  for (size_t i = 0; i <= typed.size(); ++i) {
    if (i < typed.size() && typed[i] != '/' && typed[i] != '\\') {
      part += typed[i];
      continue;
    }
    if (part == "." || part == "..") return "";
    if (!part.empty()) folder += (folder.empty() ? "" : "/") + part;
    part.clear();
  }
  return folder;
}

std::string imported_version_name(const std::string& typed) {
  const std::string folder = import_folder_name(typed);
  return folder.substr(0, folder.find('/'));
}

ImportResult import_legacy_installation(const std::string& typed_name) {
  const std::string folder = import_folder_name(typed_name);
  if (folder.empty()) return ImportResult::refused;
  std::error_code ec;
  // Anything at that name counts, a file or a link too: none is ours to copy into.
  if (fs::exists(fs::symlink_status(version_dir(imported_version_name(typed_name)), ec)))
    return ImportResult::name_taken;
  if (!copy_folder_tree(bin_dir(), version_dir(folder))) return ImportResult::incomplete;
  return replace_file(import_marker(), utf8_to_gb18030(std::string(import_marker_text))) ? ImportResult::imported
                                                                                         : ImportResult::incomplete;
}

}  // namespace brisklet
