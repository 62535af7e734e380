#include "updates/pack_import_window.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "downloads/batch_window.h"
#include "downloads/download_window.h"
#include "platform/path_text.h"
#include "updates/pack_loader.h"

namespace brisklet {
namespace {

constexpr const char* box_title = "导入整合包";
// The optional files stand in columns of this many, so that a long list widens the box rather than leave the screen.
constexpr int rows_per_column = 12, column_width = 390, row_height = 25, files_top = 155;

struct PackChoice {
  std::string name;
  std::vector<std::string> left_out;  // the optional files the player unticked
};

void tell(tk::WindowId owner, const std::string& text) {
  tk::message_box({owner, text, box_title, tk::Buttons::ok, {}, 1, tk::Icon::none});
}

std::string needs_text(const PackIndex& index) {
  return "需要Minecraft " + index.game_version + "和" + pack_loader_label(index.loader) + " " + index.loader_version +
         ",没有的会先安装";
}

// The box over `owner`; nothing when it was closed without "安装". A name
// that cannot be used is said and keeps the box open.
std::optional<PackChoice> ask_choice(tk::WindowId owner, const PackIndex& index) {
  std::vector<const PackFile*> optional;
  for (const PackFile& file : index.files)
    if (file.optional) optional.push_back(&file);
  const int count = int(optional.size());
  const int columns = (count + rows_per_column - 1) / rows_per_column;
  const int width = std::max(440, 50 + columns * column_width);
  const int height = (count ? files_top + std::min(count, rows_per_column) * row_height : 130) + 60;
  const tk::WindowId w = tk::create_window(owner, box_title, width, height);
  tk::attach_frame(w, tk::builtin_picture("dialog_background.jpg"), tk::rgb(128, 128, 128), tk::title_close);
  const tk::Style black{tk::rgb(0, 0, 0)};
  tk::add_label(w, {25, 35, width - 50, 20}, "整合包: " + index.name + " " + index.version_id, black);
  tk::add_label(w, {25, 60, width - 50, 20}, needs_text(index), black);
  tk::add_label(w, {25, 97, 70, 20}, "版本名称", black);
  const tk::ControlId name = tk::add_edit(w, {100, 93, width - 125, 25}, index.name, false, black);
  if (count) tk::add_label(w, {25, 130, width - 50, 20}, "可选文件(不需要的请取消勾选):", black);
  std::vector<tk::ControlId> ticks;
  for (int i = 0; i < count; ++i) {
    const tk::Rect at{25 + i / rows_per_column * column_width, files_top + i % rows_per_column * row_height,
                      column_width - 10, 22};
    ticks.push_back(tk::add_check_box(w, at, optional[size_t(i)]->path, black));
    tk::set_checked(ticks.back(), true);
  }
  const tk::ControlId install = tk::add_button(w, {width - 115, height - 50, 90, 35}, "安装", black);
  tk::show_window(w, 7);
  tk::set_close_animation(w, 7);

  std::optional<PackChoice> choice;
  tk::set_click_handler(w, [&](tk::WindowId, tk::ControlId clicked, tk::ControlKind) {
    if (clicked != install) return;
    const std::string typed = tk::text(name);
    if (const std::string problem = pack_version_name_problem(index, typed); !problem.empty()) return tell(w, problem);
    choice = PackChoice{typed, {}};
    for (size_t i = 0; i < ticks.size(); ++i)
      if (!tk::is_checked(ticks[i])) choice->left_out.push_back(optional[i]->path);
    tk::close_window(w);
  });
  tk::run_window(w);
  return choice;
}

// Worker: the install, with the loader the pack needs installed as the
// "模组加载器" mode installs it; the files on the batch window over `owner`.
void install_on_worker(tk::WindowId owner, PackPlan plan, PackChoice choice, Addresses addresses,
                       std::function<std::string(const std::string&)> java) {
  LoaderInstallPrompts loader_prompts;
  loader_prompts.java = std::move(java);
  loader_prompts.fetch_file = [](const DownloadRequest& request) { RunDownloadWindow(request); };
  loader_prompts.fetch_files = [owner, &addresses](const std::vector<BatchItem>& files) {
    BatchDownload(owner, files, BatchKind::library, addresses);
  };
  PackPrompts prompts;
  prompts.fetch_files = loader_prompts.fetch_files;
  prompts.install_loader = [&](const LoaderRequest& request) {
    return install_pack_loader(request, addresses, loader_prompts);
  };
  const std::string told = install_pack(plan, choice.left_out, choice.name, addresses, prompts);
  tk::set_window_enabled(owner, true);
  tell(owner, told.empty() ? "版本" + choice.name + "安装完成" : told);
}

}  // namespace

void import_pack(tk::WindowId owner, const Addresses& addresses,
                 const std::function<std::string(const std::string& game_version)>& java) {
  const std::string chosen = tk::open_file_dialog(owner, "选择整合包文件", "Modrinth整合包|*.mrpack");
  if (chosen.empty()) return;
  PackReading reading = read_pack(path_from_utf8(chosen));
  if (!reading.plan) return tell(owner, reading.refusal);
  std::optional<PackChoice> choice = ask_choice(owner, reading.plan->index);
  if (!choice) return;
  tk::set_window_enabled(owner, false);
  std::thread(install_on_worker, owner, std::move(*reading.plan), std::move(*choice), addresses, java).detach();
}

}  // namespace brisklet
