#include "updates/update_window.h"

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "downloads/batch_window.h"
#include "downloads/download_window.h"
#include "downloads/http_fetch.h"
#include "updates/loader_form_window.h"
#include "updates/official_versions.h"
#include "updates/package_catalogue.h"
#include "updates/sound_files_window.h"

namespace brisklet {
namespace {

enum Mode { simple, official, forge, forge_optifine, loaders };
constexpr std::array<const char*, 5> mode_texts = {"简单整合", "官方原版", "Forge", "Forge+OptiFine", "模组加载器"};
constexpr tk::Rect list_area = {18, 35, 682, 360};

using Rows = std::vector<std::vector<std::string>>;

// The window's ids and its current catalogue, shared with the load workers,
// which may outlive the window.
struct UpdateWindow {
  Addresses addresses;
  std::string release_key_hex;  // the packages' signatures must hold under it
  VersionJava java;             // for a loader installer's programs
  tk::WindowId window = 0;
  tk::ControlId list = 0, install = 0, sounds = 0;
  std::array<tk::ControlId, 5> modes{};
  std::shared_ptr<LoaderForm> loader_form;  // in the list's place in the mode "模组加载器"

  std::mutex lock;  // guards the two lists below, written by workers, read by the installs
  std::vector<ServerRecord> catalogue;
  std::vector<OfficialVersion> official;  // the rows of the last official-list load
};
using Shared = std::shared_ptr<UpdateWindow>;

void build(UpdateWindow& u, tk::WindowId owner) {
  u.window = tk::create_window(owner, "更新游戏", 720, 450);
  tk::attach_frame(u.window, tk::builtin_picture("dialog_background.jpg"), tk::rgb(128, 128, 128), tk::title_close);
  u.list = tk::add_list_view(u.window, list_area, {{"版本", 50}, {"名称", 100}, {"简介", 525}}, {tk::rgb(0, 0, 0)});
  const tk::Style black{tk::rgb(0, 0, 0)};
  u.install = tk::add_button(u.window, {580, 402, 90, 35}, "更新游戏", black);
  u.sounds = tk::add_button(u.window, {485, 402, 90, 35}, "更新声音文件", black);
  tk::set_enabled(u.install, false);
  // The choices sit directly in the window; an unseen group makes them exclusive.
  const tk::ControlId group = tk::add_group_box(u.window, {0, 0, 0, 0}, "");
  tk::set_visible(group, false);
  const std::array<tk::Rect, 5> places = {
      {{20, 405, 80, 25}, {100, 405, 80, 25}, {180, 405, 65, 25}, {245, 405, 125, 25}, {370, 405, 100, 25}}};
  for (size_t i = 0; i < u.modes.size(); ++i)
    u.modes[i] = tk::add_radio_button(u.window, places[i], mode_texts[i], group);
  tk::set_checked(u.modes[simple], true);
}

void set_modes_enabled(const UpdateWindow& u, bool enabled) {
  for (tk::ControlId mode : u.modes) tk::set_enabled(mode, enabled);
}

// The window's one kind of message, from any thread.
void tell(const UpdateWindow& u, const std::string& text) {
  tk::MessageBoxSpec box;
  box.owner = u.window;
  box.text = text;
  box.title = "设置";
  if (tk::window_exists(u.window)) tk::message_box(box);
}

// Worker: one of the server's catalogues into the list.
void load_catalogue(Shared u, Catalogue catalogue) {
  std::vector<ServerRecord> records = parse_server_list(HttpFetchBytes(catalogue_url(u->addresses, catalogue)));
  Rows rows;
  rows.reserve(records.size());
  for (const ServerRecord& r : records) rows.push_back(leading_fields(r, 3));
  std::vector<ServerRecord> previous;
  {
    std::lock_guard guard(u->lock);
    previous = std::exchange(u->catalogue, std::move(records));
  }
  tk::add_rows(u->list, std::move(rows));
  // Freed while the window draws the new rows, not before.
  previous.clear();
  set_modes_enabled(*u, true);
}

// Worker: the vendor's versions into the list.
void load_official_list(Shared u) {
  auto versions = load_official_versions(u->addresses);
  tk::clear_items(u->list);
  if (!versions) {
    tell(*u, "获取列表失败");
  } else {
    Rows rows;
    rows.reserve(versions->size());
    for (const OfficialVersion& v : *versions) rows.push_back({v.id, v.kind_label, v.release_time});
    {
      std::lock_guard guard(u->lock);
      u->official = std::move(*versions);
    }
    tk::add_rows(u->list, std::move(rows));
  }
  set_modes_enabled(*u, true);
  tk::redraw(u->list);
}

// Runs on the window's thread, so that no second load and no install can
// start before the worker has begun: two loads at once would mix their rows,
// and an install would take a row of the list being replaced.
void start_load(const Shared& u, Mode mode) {
  set_modes_enabled(*u, false);
  tk::set_enabled(u->install, false);
  tk::set_visible(u->list, mode != loaders);
  show_loader_form(*u->loader_form, mode == loaders);
  tk::set_text(u->install, mode == loaders ? "安装" : "更新游戏");
  if (mode == loaders) {
    load_loader_form(u->loader_form);
    return;
  }
  if (mode == official) {
    std::thread(load_official_list, u).detach();
    return;
  }
  tk::clear_items(u->list);
  const Catalogue catalogue = mode == forge            ? Catalogue::forge
                              : mode == forge_optifine ? Catalogue::forge_optifine
                                                       : Catalogue::simple;
  std::thread(load_catalogue, u, catalogue).detach();
}

// A copy of the record on the selected row (row 0 is the heading), taken
// under the lock that the loading thread fills `records` under.
template <class Record>
std::optional<Record> selected_record(UpdateWindow& u, const std::vector<Record>& records) {
  const int row = tk::selected_index(u.list);
  std::lock_guard guard(u.lock);
  if (row < 1 || row > int(records.size())) return std::nullopt;
  return records[size_t(row) - 1];
}

void install_selected_package(UpdateWindow& u) {
  const std::optional<ServerRecord> record = selected_record(u, u.catalogue);
  if (!record) return;
  const std::string told = install_catalogue_package(
      *record,
      [&u](const DownloadRequest& request) {
        tk::set_window_enabled(u.window, false);
        RunDownloadWindow(request);
        tk::set_window_enabled(u.window, true);
      },
      u.release_key_hex);
  if (!told.empty()) tell(u, told);
}

void install_selected_version(UpdateWindow& u) {
  const std::optional<OfficialVersion> version = selected_record(u, u.official);
  if (!version) return;
  const std::string told = install_official_version(*version, u.addresses,
                                                    [](const DownloadRequest& request) { RunDownloadWindow(request); });
  if (!told.empty()) tell(u, told);
}

// The update window takes no input while the batch runs over it, as the
// launch does with the main window.
void install_loader_from_form(UpdateWindow& u) {
  LoaderInstallPrompts prompts;
  prompts.fetch_file = [](const DownloadRequest& request) { RunDownloadWindow(request); };
  prompts.fetch_files = [&u](const std::vector<BatchItem>& files) {
    tk::set_window_enabled(u.window, false);
    BatchDownload(u.window, files, BatchKind::library, u.addresses);
    tk::set_window_enabled(u.window, true);
  };
  if (u.java) prompts.java = [&u](const std::string& version) { return u.java(u.window, version); };
  const std::string told = install_from_loader_form(*u.loader_form, prompts);
  if (!told.empty()) tell(u, told);
}

void on_click(const Shared& u, tk::ControlId control) {
  if (control == u->install) {
    if (tk::is_checked(u->modes[loaders]))
      install_loader_from_form(*u);
    else if (tk::is_checked(u->modes[official]))
      install_selected_version(*u);
    else
      install_selected_package(*u);
    return;
  }
  if (control == u->sounds) return RefreshSoundFiles(u->window, u->addresses);
  for (size_t i = 0; i < u->modes.size(); ++i)
    if (control == u->modes[i]) start_load(u, Mode(i));
}

}  // namespace

void open_update_window(tk::WindowId owner, const Addresses& addresses, const std::string& release_key_hex,
                        const VersionJava& java) {
  auto u = std::make_shared<UpdateWindow>();
  u->addresses = addresses;
  u->release_key_hex = release_key_hex;
  u->java = java;
  build(*u, owner);
  // Its loads end as the list's do: every choice takes clicks again.
  u->loader_form = add_loader_form(u->window, list_area, addresses, u->install, [weak = std::weak_ptr(u)] {
    if (Shared window = weak.lock()) set_modes_enabled(*window, true);
  });
  // A row click is what enables the install, so it always names a row of the list now shown.
  tk::set_change_handler(u->list, [install = u->install](int row) {
    if (row > 0) tk::set_enabled(install, true);
  });
  tk::show_window(u->window, 7);
  tk::set_close_animation(u->window, 7);
  start_load(u, simple);
  tk::set_click_handler(u->window, [u](tk::WindowId, tk::ControlId control, tk::ControlKind) { on_click(u, control); });
  tk::run_window(u->window);
}

}  // namespace brisklet
