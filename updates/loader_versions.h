#pragma once
// The mod loaders the "模组加载器" mode installs, and the version lists read
// from each loader's own metadata server: the game versions it supports and
// its own versions for one game version, both newest first as the server
// lists them. Fabric's server answers below "/v2/versions", Quilt's below
// "/v3/versions", in the same shapes; Forge and NeoForge list their installers
// in their maven repositories (see maven_loaders.h).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/addresses.h"

namespace brisklet {

// A loader kind the install knows; a new one gets its lists and its install
// by kind, so the window's choice takes it without change.
enum class LoaderKind { fabric, quilt, forge, neoforge };

// The loaders offered, in the order the player sees them.
inline constexpr std::array<LoaderKind, 4> offered_loaders = {LoaderKind::fabric, LoaderKind::quilt, LoaderKind::forge,
                                                              LoaderKind::neoforge};

const char* loader_label(LoaderKind kind);  // "Fabric", "Quilt", "Forge", "NeoForge"

// Forge and NeoForge install from an installer jar; Fabric and Quilt from a ready profile.
bool installs_from_installer(LoaderKind kind);

struct ListedVersion {
  std::string version;
  bool stable = false;
};

// How a listed version reads in a choice: the stable ones marked.
std::string listed_text(const ListedVersion& version);

// The entries of a game-version list ([{"version", "stable"}, …]) and of a
// loader list ([{"loader": {"version", "stable"}, …}, …]), in document order.
// An entry without a version is left out; a Quilt loader entry has no
// "stable" and counts as stable unless its version carries a pre-release
// suffix ("-beta.1"). Nothing when the answer is not such a list.
std::optional<std::vector<ListedVersion>> parse_game_versions(std::string_view body);
std::optional<std::vector<ListedVersion>> parse_loader_versions(std::string_view body);

// The addresses of a loader with a metadata server (Fabric, Quilt).
std::string game_versions_url(LoaderKind kind, const Addresses& addresses);
std::string loader_versions_url(LoaderKind kind, const std::string& game_version, const Addresses& addresses);
// The ready profile: a version manifest inheriting from the game version.
std::string loader_profile_url(LoaderKind kind, const std::string& game_version, const std::string& loader_version,
                               const Addresses& addresses);

// The addresses of a loader with installers (Forge, NeoForge): its maven
// metadata, Forge's recommended versions, and an installer jar.
std::string maven_metadata_url(LoaderKind kind, const Addresses& addresses);
std::string promotions_url(const Addresses& addresses);
std::string installer_url(LoaderKind kind, const std::string& game_version, const std::string& loader_version,
                          const Addresses& addresses);

// Fetched from the chosen download source (and the loader's own server behind
// a chosen mirror): no digest vouches for these lists. Nothing when no answer
// is a list. Block on the network: call them from a worker.
std::optional<std::vector<ListedVersion>> load_game_versions(LoaderKind kind, const Addresses& addresses);
std::optional<std::vector<ListedVersion>> load_loader_versions(LoaderKind kind, const std::string& game_version,
                                                               const Addresses& addresses);

// The loader's usual id for the version: "fabric-loader-0.15.11-1.20.1",
// "quilt-loader-0.26.0-1.20.1", "1.20.1-forge-47.2.0", "neoforge-20.4.237".
std::string default_version_name(LoaderKind kind, const std::string& game_version, const std::string& loader_version);

}  // namespace brisklet
