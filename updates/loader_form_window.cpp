#include "updates/loader_form_window.h"

#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace brisklet {

// The form's controls and the lists now shown in its choices, shared with the
// load workers, which may outlive the window.
struct LoaderForm {
  Addresses addresses;
  std::function<void()> loaded;
  tk::ControlId install = 0, loader = 0, game = 0, loader_version = 0, name = 0, status = 0;
  std::vector<tk::ControlId> controls;  // every one, shown and hidden together

  std::mutex lock;  // guards the two lists, written by the workers
  std::vector<ListedVersion> games, loaders;
};

namespace {

using Form = std::shared_ptr<LoaderForm>;

void set_choices_enabled(const LoaderForm& f, bool enabled) {
  for (tk::ControlId choice : {f.loader, f.game, f.loader_version}) tk::set_enabled(choice, enabled);
}

LoaderKind chosen_kind(const LoaderForm& f) {
  const int index = tk::selected_index(f.loader);
  return offered_loaders[index >= 1 && index <= int(offered_loaders.size()) ? size_t(index) - 1 : 0];
}

// The version chosen in `choice` from `listed`, taken under the form's lock.
std::optional<std::string> chosen(LoaderForm& f, tk::ControlId choice, const std::vector<ListedVersion>& listed) {
  const int index = tk::selected_index(choice);
  std::lock_guard guard(f.lock);
  if (index < 1 || index > int(listed.size())) return std::nullopt;
  return listed[size_t(index) - 1].version;
}

// Puts the versions into the choice and selects the first stable one (the
// first of all when none is); the version selected, "" when there is none.
std::string fill(LoaderForm& f, tk::ControlId choice, std::vector<ListedVersion>& into,
                 const std::vector<ListedVersion>& versions) {
  {
    std::lock_guard guard(f.lock);
    into = versions;
  }
  tk::clear_items(choice);
  for (const ListedVersion& v : versions) tk::add_item(choice, listed_text(v));
  size_t selected = 0;
  while (selected < versions.size() && !versions[selected].stable) ++selected;
  if (selected == versions.size()) selected = 0;
  tk::set_selected_index(choice, int(selected) + 1);
  return versions.empty() ? "" : versions[selected].version;
}

// Worker: the loader versions of one game version, and the default name.
void load_loader_versions_of(const Form& f, LoaderKind kind, const std::string& game) {
  const auto versions = load_loader_versions(kind, game, f->addresses);
  const std::string loader = fill(*f, f->loader_version, f->loaders, versions.value_or(std::vector<ListedVersion>{}));
  tk::set_text(f->name, loader.empty() ? "" : default_version_name(kind, game, loader));
  tk::set_text(f->status, !versions ? "获取加载器版本列表失败" : loader.empty() ? "这个游戏版本还没有加载器版本" : "");
  set_choices_enabled(*f, true);
  tk::set_enabled(f->install, !loader.empty());
  f->loaded();
}

// Worker: the game versions, then the loader versions of the one chosen.
void load_game_versions_of(const Form& f, LoaderKind kind) {
  const auto versions = load_game_versions(kind, f->addresses);
  const std::string game = fill(*f, f->game, f->games, versions.value_or(std::vector<ListedVersion>{}));
  if (game.empty()) {
    tk::clear_items(f->loader_version);
    tk::set_text(f->name, "");
    tk::set_text(f->status, "获取游戏版本列表失败");
    set_choices_enabled(*f, true);
    f->loaded();
    return;
  }
  load_loader_versions_of(f, kind, game);
}

// Before a worker starts: nothing else may change the choices meanwhile.
void begin_load(LoaderForm& f) {
  set_choices_enabled(f, false);
  tk::set_enabled(f.install, false);
  tk::set_text(f.status, "正在获取版本列表...");
}

void on_game_chosen(const Form& f) {
  const std::optional<std::string> game = chosen(*f, f->game, f->games);
  if (!game) return;
  begin_load(*f);
  std::thread(load_loader_versions_of, f, chosen_kind(*f), *game).detach();
}

void on_loader_version_chosen(LoaderForm& f) {
  const std::optional<std::string> game = chosen(f, f.game, f.games);
  const std::optional<std::string> loader = chosen(f, f.loader_version, f.loaders);
  if (game && loader) tk::set_text(f.name, default_version_name(chosen_kind(f), *game, *loader));
}

}  // namespace

std::shared_ptr<LoaderForm> add_loader_form(tk::WindowId window, tk::Rect area, const Addresses& addresses,
                                            tk::ControlId install, std::function<void()> loaded) {
  auto f = std::make_shared<LoaderForm>();
  f->addresses = addresses;
  f->install = install;
  f->loaded = std::move(loaded);
  const tk::Style black{tk::rgb(0, 0, 0)};
  const int left = area.x + 30, field = area.x + 150;
  const char* captions[] = {"加载器", "游戏版本", "加载器版本", "版本名称"};
  for (int row = 0; row < 4; ++row)
    f->controls.push_back(tk::add_label(window, {left, area.y + 30 + 45 * row, 110, 25}, captions[row], black));
  f->loader = tk::add_drop_down(window, {field, area.y + 30, 220, 25}, black);
  f->game = tk::add_drop_down(window, {field, area.y + 75, 220, 25}, black);
  f->loader_version = tk::add_drop_down(window, {field, area.y + 120, 220, 25}, black);
  f->name = tk::add_edit(window, {field, area.y + 165, 400, 25}, "", false, black);
  f->status = tk::add_label(window, {left, area.y + 215, area.w - 60, 25}, "", black);
  f->controls.push_back(tk::add_label(window, {left, area.y + 250, area.w - 60, 25},
                                      "新版本需要的原版会先安装; 版本列表中带\"稳定版\"的为稳定版本", black));
  for (tk::ControlId c : {f->loader, f->game, f->loader_version, f->name, f->status}) f->controls.push_back(c);
  for (LoaderKind kind : offered_loaders) tk::add_item(f->loader, loader_label(kind));
  tk::set_selected_index(f->loader, 1);
  tk::set_change_handler(f->loader, [weak = std::weak_ptr(f)](int) {
    if (Form form = weak.lock()) load_loader_form(form);
  });
  tk::set_change_handler(f->game, [weak = std::weak_ptr(f)](int) {
    if (Form form = weak.lock()) on_game_chosen(form);
  });
  tk::set_change_handler(f->loader_version, [weak = std::weak_ptr(f)](int) {
    if (Form form = weak.lock()) on_loader_version_chosen(*form);
  });
  show_loader_form(*f, false);
  return f;
}

void show_loader_form(LoaderForm& form, bool shown) {
  for (tk::ControlId c : form.controls) tk::set_visible(c, shown);
}

void load_loader_form(const std::shared_ptr<LoaderForm>& form) {
  begin_load(*form);
  std::thread(load_game_versions_of, form, chosen_kind(*form)).detach();
}

std::string install_from_loader_form(LoaderForm& form, const LoaderInstallPrompts& prompts) {
  const std::optional<std::string> game = chosen(form, form.game, form.games);
  const std::optional<std::string> loader = chosen(form, form.loader_version, form.loaders);
  if (!game || !loader) return "";
  const std::string name = tk::text(form.name);
  // An installer's programs may run a while, with nothing else on the screen.
  tk::set_text(form.status, "正在安装" + name + "...");
  const std::string told = install_loader(chosen_kind(form), *game, *loader, name, form.addresses, prompts);
  tk::set_text(form.status, "");
  return told.empty() ? "版本" + name + "安装完成" : told;
}

}  // namespace brisklet
