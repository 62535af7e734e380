#include "manage/version_management.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "base/dir_layout.h"
#include "base/installed_versions.h"
#include "base/name_safety.h"
#include "base/path_text.h"
#include "platform/file_io.h"
#include "base/text_codec.h"

namespace brisklet {
namespace {

// True when anything at all is at `path`, a dangling link included.
bool occupied(const Path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

using Move = std::pair<Path, Path>;  // from, to

// `file` named `new_name` with its own extension, in its own folder.
Path renamed_file(const Path& file, const std::string& new_name) {
  Path name = path_from_utf8(new_name);
  name += file.extension();
  return Path(file).replace_filename(name);
}

// Performs the moves in order; on the first failure undoes the done ones.
bool move_all_or_nothing(const std::vector<Move>& moves) {
  size_t done = 0;
  for (; done < moves.size(); ++done) {
    const auto& [from, to] = moves[done];
    std::error_code ec;
    if (occupied(to)) break;
    std::filesystem::rename(from, to, ec);
    if (ec) break;
  }
  if (done == moves.size()) return true;
  while (done > 0) {
    --done;
    std::error_code ec;
    std::filesystem::rename(moves[done].second, moves[done].first, ec);
  }
  return false;
}

}  // namespace

bool delete_version(const std::string& name) {
  if (!is_plain_name(name)) return false;
  const Path folder = version_dir(name);
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(folder, ec);
  if (std::filesystem::is_symlink(status)) return std::filesystem::remove(folder, ec);
  if (!std::filesystem::is_directory(status)) return false;
  // remove_all never follows links, inside the folder either.
  std::filesystem::remove_all(folder, ec);
  return !ec;
}

RenameResult rename_version(const std::string& old_name, const std::string& new_name) {
  if (!is_plain_name(old_name) || !is_plain_name(new_name)) return RenameResult::invalid_name;
  if (occupied(version_dir(new_name))) return RenameResult::name_taken;
  std::error_code ec;
  if (!std::filesystem::is_directory(version_dir(old_name), ec)) return RenameResult::failed;

  std::vector<Move> moves;
  for (const Path& file : {version_jar(old_name), version_manifest(old_name)})
    if (occupied(file)) moves.emplace_back(file, renamed_file(file, new_name));
  moves.emplace_back(version_dir(old_name), version_dir(new_name));
  return move_all_or_nothing(moves) ? RenameResult::renamed : RenameResult::failed;
}

std::string name_taken_text(const std::string& name) { return "已经有名为" + name + "的游戏,请换一个名字"; }

bool set_own_game_dir(const std::string& name, bool own) {
  if (!is_plain_name(name)) return false;
  std::error_code ec;
  if (!std::filesystem::is_directory(version_dir(name), ec)) return false;
  if (own) return replace_file(separate_dir_marker(name), utf8_to_gb18030(own_game_dir_marker_text));
  std::filesystem::remove(separate_dir_marker(name), ec);
  return !ec;
}

}  // namespace brisklet
