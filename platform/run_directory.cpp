// The choice of the run directory and what the process remembers of it;
// what the system answers about folders lies in each system's folder.
#include "platform/run_directory.h"

#include <cstdlib>

#include "platform/folder_rights.h"
#include "platform/path_text.h"

namespace brisklet {
namespace {

RunPlace& place_storage() {
  static RunPlace place{RunForm::portable, std::filesystem::current_path(), std::filesystem::current_path(), ""};
  return place;
}

RunPlace refused(RunForm form, const std::string& problem) { return {form, Path(), Path(), problem}; }

std::string quoted(const Path& folder) { return "“" + text_of_path(folder) + "”"; }

const char* const nothing_written = "Brisklet 没有启动,也没有写入任何文件。";

RunPlace writable_or_refused(const RunPlace& place) {
  if (may_write(place.folder)) return place;
  return refused(place.form, "文件夹" + quoted(place.folder) + "无法写入。" + nothing_written);
}

}  // namespace

RunPlace choose_run_place(const Path& executable_folder, const Path& data_home, const Path& installed_files) {
  std::error_code ec;
  // An installed launcher keeps to the player's data folder even where its
  // executable's folder is writable (root's /usr/bin), unless told otherwise.
  const bool installed = std::filesystem::is_directory(installed_files, ec);
  if (std::filesystem::exists(executable_folder / portable_marker_name, ec) ||
      (!installed && may_write(executable_folder)))
    return writable_or_refused({RunForm::portable, executable_folder, executable_folder, ""});
  if (data_home.empty()) return refused(RunForm::installed, std::string("找不到用户的数据文件夹。") + nothing_written);
  const Path folder = data_home / "brisklet";
  if (!make_private_folder_chain(folder))
    return refused(RunForm::installed, "无法创建文件夹" + quoted(folder) + "。" + nothing_written);
  return writable_or_refused({RunForm::installed, folder, installed_files, ""});
}

void set_run_place(const RunPlace& place) {
  place_storage() = {place.form, std::filesystem::absolute(place.folder),
                     std::filesystem::absolute(place.program_files), ""};
}

void set_run_directory(const Path& folder) { set_run_place({RunForm::portable, folder, folder, ""}); }

Path run_directory() { return place_storage().folder; }

Path program_files_directory() { return place_storage().program_files; }

Path executable_directory() {
  const Path exe = executable_file();
  return exe.empty() ? std::filesystem::current_path() : exe.parent_path();
}

Path installed_files_directory() { return (executable_directory() / BRISKLET_INSTALLED_FILES).lexically_normal(); }

Path application_data_directory() {
  const char* value = std::getenv("APPDATA");
  if (value && *value) return Path(value);
  return user_data_directory();
}

}  // namespace brisklet
