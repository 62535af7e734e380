#pragma once
// The version lists of the loaders that publish installers in a maven
// repository (Forge, NeoForge): every version of the installer artifact as
// its maven-metadata.xml lists it, sorted by game version and loader version,
// newest first. Forge's versions read "<game>-<forge>" ("1.20.1-47.2.0",
// "1.7.10-10.13.4.1614-1.7.10"); NeoForge's name the game version by their
// numbering: 20.4.x → 1.20.4, 21.0.x → 1.21.
#include <map>
#include <string>
#include <vector>

#include "updates/loader_versions.h"

namespace brisklet {

// The game version a maven version is for, and the loader's own version in
// it (what follows "<game>-" for Forge, the whole for NeoForge); "" for a
// version of no game version this reading knows.
struct MavenVersion {
  std::string game, loader;
};
MavenVersion split_maven_version(LoaderKind kind, const std::string& version);

// The maven version of a loader version: the inverse of split_maven_version.
std::string maven_version(LoaderKind kind, const std::string& game_version, const std::string& loader_version);

// The loader versions marked recommended, by game version: Forge's
// promotions_slim.json ({"promos": {"1.20.1-recommended": "47.2.0", …}}).
// Empty for anything else.
std::map<std::string, std::string> parse_recommended(const std::string& promotions);

// The game versions that have a loader version, newest first; stable where one
// of its loader versions is (see below).
std::vector<ListedVersion> maven_game_versions(LoaderKind kind, const std::vector<std::string>& versions,
                                               const std::map<std::string, std::string>& recommended);

// The loader versions for one game version, newest first. Stable: for Forge
// the recommended one, for NeoForge each without a pre-release suffix
// ("-beta").
std::vector<ListedVersion> maven_loader_versions(LoaderKind kind, const std::vector<std::string>& versions,
                                                 const std::string& game_version,
                                                 const std::map<std::string, std::string>& recommended);

// Which of two version texts is the newer: numbers compared as numbers, a
// pre-release suffix ("-beta", "_pre4") older than none. True when a is newer.
bool newer_version(const std::string& a, const std::string& b);

}  // namespace brisklet
