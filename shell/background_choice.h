#pragma once
// Which picture the main window shows, from the setting background_mode.
#include <filesystem>
#include <functional>
#include <string>

namespace brisklet {

enum class BackgroundKind { none, built_in, file };

struct BackgroundChoice {
  BackgroundKind kind = BackgroundKind::none;
  std::filesystem::path file;  // when kind is file
};

// Draws an integer from 1 to n, uniformly.
using DrawFn = std::function<int(int n)>;
int draw_uniform(int n);

// "随机皮肤": one of the *.jpg files in `skin_folder` (names sorted, so the
// draw is reproducible), else the built-in picture; "默认皮肤": the built-in
// picture; any other text: no picture.
BackgroundChoice choose_background(const std::string& mode, const std::filesystem::path& skin_folder,
                                   const DrawFn& draw = draw_uniform);

}  // namespace brisklet
