#pragma once
// A modern version made ready to start: its libraries, game jar, logging
// configuration, asset index and objects in place, its natives extracted.
#include <optional>
#include <string>

#include "base/addresses.h"
#include "launch/modern_command.h"
#include "launch/launch_prompts.h"

namespace brisklet {

// A manifest the launch cannot follow: the version is not started.
inline constexpr const char* broken_version_text = "版本文件有误,无法启动游戏";

// The start's inputs, or nothing ("不启动") when files had to be fetched: the
// missing ones, and those whose bytes do not match their digest, go to one
// batch (SHA-1 verified), then the asset objects the index names to another; the player starts again once they are in
// place. Present files are hashed once and stamped in the version's folder.
// `game_directory` receives the by-name asset copies of an index that maps
// to resources.
std::optional<ModernLaunchInfo> resolve_modern_manifest(const std::string& name, Json profile,
                                                        const Path& game_directory, const Addresses& addresses,
                                                        const LaunchPrompts& prompts);

}  // namespace brisklet
