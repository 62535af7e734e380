#pragma once
// Importing a modpack file (`.mrpack`, a ZIP archive) as a version of its own.
// Two steps, so that the player can be asked in between:
//   read_pack judges the whole pack (its index and every entry's name)
//   without fetching or writing anything, and gives the plan, whose optional
//   files the player may leave out;
//   install_pack builds the version in a staging folder: the pack's files
//   fetched on the batch and checked by their SHA-512, SHA-1 and size, then
//   "overrides/" and "client-overrides/" over them, then the loader version
//   the pack needs (through the caller), then the manifest inheriting from it
//   and the marker 游戏独立, so the pack's mods stay in its own game
//   directory. Only a whole version is moved into .minecraft/versions; a
//   pack that fails on the way leaves nothing there.
// Blocks on the network: call install_pack from a worker.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/addresses.h"
#include "base/dir_layout.h"
#include "downloads/batch_engine.h"
#include "updates/pack_index.h"

namespace brisklet {

struct PackPlan {
  Path pack;  // the .mrpack file
  PackIndex index;
};

// The plan, or what the player is told of a pack that cannot be installed.
struct PackReading {
  std::optional<PackPlan> plan;
  std::string refusal;
};

PackReading read_pack(const Path& pack);

// The loader version a pack needs, installed (with its vanilla parent) when
// it is missing.
struct LoaderRequest {
  PackLoader loader;
  std::string game_version;
  std::string loader_version;
};
// The installed loader version's name, or what the player is told of why
// there is none.
struct LoaderInstalled {
  std::string version;
  std::string failure;
};

// What the import asks of its caller.
struct PackPrompts {
  std::function<LoaderInstalled(const LoaderRequest&)> install_loader;
  // Fetches the files with the batch, and returns once the batch is done.
  std::function<void(const std::vector<BatchItem>& files)> fetch_files;
};

// What the player is told of `name` as a new version's name: "" when it is a
// plain folder name that no version has.
std::string version_name_problem(const std::string& name);

// Installs the plan as the version `name` (by default the pack's name),
// without the optional files whose paths are in `left_out`. "" when the
// version is in place; otherwise what the player is told, and no version
// of that name was made.
std::string install_pack(const PackPlan& plan, const std::vector<std::string>& left_out, const std::string& name,
                         const Addresses& addresses, const PackPrompts& prompts);

}  // namespace brisklet
