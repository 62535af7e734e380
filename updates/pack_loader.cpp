#include "updates/pack_loader.h"

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/dir_layout.h"

namespace brisklet {
namespace {

std::optional<LoaderKind> install_kind(PackLoader loader) {
  for (LoaderKind kind : offered_loaders)
    if (std::string_view(loader_label(kind)) == pack_loader_label(loader)) return kind;
  return std::nullopt;
}

}  // namespace

LoaderInstalled install_pack_loader(const LoaderRequest& request, const Addresses& addresses,
                                    const LoaderInstallPrompts& prompts) {
  const std::optional<LoaderKind> kind = install_kind(request.loader);
  if (!kind) return {"", std::string("暂不能安装") + pack_loader_label(request.loader) + ",整合包没有安装"};
  const std::string name = default_version_name(*kind, request.game_version, request.loader_version);
  std::error_code ec;
  if (std::filesystem::is_regular_file(version_manifest(name), ec)) return {name, ""};
  const std::string told =
      install_loader(*kind, request.game_version, request.loader_version, name, addresses, prompts);
  if (!told.empty()) return {"", told + ",整合包没有安装"};
  return {name, ""};
}

std::string pack_version_name_problem(const PackIndex& index, const std::string& name) {
  if (std::string problem = version_name_problem(name); !problem.empty()) return problem;
  const std::optional<LoaderKind> kind = install_kind(index.loader);
  const bool beneath = name == index.game_version ||
                       (kind && name == default_version_name(*kind, index.game_version, index.loader_version));
  return beneath ? "版本名称“" + name + "”是整合包所需的版本,请换一个名称" : "";
}

}  // namespace brisklet
