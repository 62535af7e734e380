#include "base/folder_copy.h"

#include <algorithm>
#include <vector>

#include "base/event_pump.h"
#include "base/path_text.h"
#include "platform/file_io.h"

namespace brisklet {
namespace {

namespace fs = std::filesystem;

bool copy_one_file(const Path& from, const Path& to) {
  const Path temp = temporary_sibling(to);
  std::error_code ec;
  if (fs::copy_file(from, temp, fs::copy_options::none, ec)) fs::rename(temp, to, ec);
  if (!ec) return true;
  fs::remove(temp, ec);
  return false;
}

// A real folder at `folder`, made when missing; a link standing there does not count.
bool make_folder(const Path& folder) {
  std::error_code ec;
  fs::create_directory(folder, ec);
  return fs::is_directory(fs::symlink_status(folder, ec));
}

bool is_inside(const Path& inner, const Path& outer) {
  std::error_code ec;
  const Path a = fs::weakly_canonical(inner, ec), b = fs::weakly_canonical(outer, ec);
  auto [end_b, end_a] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
  return end_b == b.end();
}

bool copy_into(const Path& source, const Path& target) {
  std::error_code ec;
  fs::directory_iterator it(source, ec);
  if (ec) return false;
  bool ok = true;
  std::vector<Path> folders;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const fs::file_status kind = it->symlink_status(ec);
    if (fs::is_directory(kind)) {
      folders.push_back(it->path());
    } else if (fs::is_regular_file(kind)) {
      pump_events();
      ok = copy_one_file(it->path(), target / it->path().filename()) && ok;
    }
  }
  if (ec) ok = false;
  for (const Path& folder : folders) {
    const Path copy = target / folder.filename();
    if (!make_folder(copy)) {
      ok = false;
    } else if (utf8_of_path(folder.filename()).front() != '.') {
      ok = copy_into(folder, copy) && ok;
    }
  }
  return ok;
}

}  // namespace

bool copy_folder_tree(const Path& source, const Path& target) {
  pump_events();
  // A target inside the source would be copied into itself without end.
  if (is_inside(target, source)) return false;
  std::error_code ec;
  fs::create_directories(target, ec);
  if (!fs::is_directory(target, ec)) return false;
  return copy_into(source, target);
}

}  // namespace brisklet
