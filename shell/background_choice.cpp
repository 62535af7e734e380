#include "shell/background_choice.h"

#include <algorithm>
#include <random>
#include <vector>

#include "base/ascii_case.h"
#include "base/path_text.h"
#include "base/settings_store.h"

namespace brisklet {
namespace {

bool has_jpg_extension(const std::filesystem::path& file) {
  return equal_ignoring_case(utf8_of_path(file.extension()), ".jpg");
}

std::vector<std::filesystem::path> skin_pictures(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec) && has_jpg_extension(it->path())) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int draw_uniform(int n) {
  static thread_local std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int>(1, n)(generator);
}

BackgroundChoice choose_background(const std::string& mode, const std::filesystem::path& skin_folder,
                                   const DrawFn& draw) {
  if (mode == settings::default_skin) return {BackgroundKind::built_in, {}};
  if (mode != settings::random_skin) return {BackgroundKind::none, {}};
  auto files = skin_pictures(skin_folder);
  if (files.empty()) return {BackgroundKind::built_in, {}};
  int n = std::clamp(draw(static_cast<int>(files.size())), 1, static_cast<int>(files.size()));
  return {BackgroundKind::file, files[n - 1]};
}

}  // namespace brisklet
