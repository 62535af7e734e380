#pragma once
// The index of a modpack in the open pack format (`modrinth.index.json`): the
// game version, the one mod loader, and the files the pack fetches, judged
// whole before anything is fetched. Every file's path must stay below the
// game directory on every system, and every download address must be https
// on a host the format allows; one that does not refuses the whole pack.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisklet {

enum class PackLoader { fabric, quilt, forge, neoforge };

struct PackFile {
  std::string path;                    // below the game directory, "/" between its parts
  std::vector<std::string> downloads;  // https addresses on allowed hosts, in the pack's order
  std::string sha1, sha512;            // lower-case hex
  int64_t size = 0;
  bool optional = false;  // the player may leave it out
};

struct PackIndex {
  std::string name;
  std::string version_id;
  std::string game_version;
  PackLoader loader = PackLoader::fabric;
  std::string loader_version;
  std::vector<PackFile> files;  // those the client uses; files it does not support are left out
};

// The index, or what the player is told of a pack that cannot be installed.
struct PackIndexReading {
  std::optional<PackIndex> index;
  std::string refusal;
};

PackIndexReading read_pack_index(std::string_view text);

// The loader's name as the format spells it among the dependencies.
const char* pack_loader_id(PackLoader loader);
// The loader's name as the player reads it: "Fabric", "Quilt", "Forge", "NeoForge".
const char* pack_loader_label(PackLoader loader);

// Whether the pack may name `url` for a file: https on a host the format allows.
bool is_allowed_pack_address(const std::string& url);

}  // namespace brisklet
