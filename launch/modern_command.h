#pragma once
// The Java command line of a version in the modern manifest form: its
// `arguments.jvm` and `arguments.game` after their rules, every placeholder
// filled in one pass, our own -Xmx first and the logging configuration
// before the main class.
#include <string>
#include <vector>

#include "base/dir_layout.h"
#include "launch/launch_command.h"
#include "launch/modern_libraries.h"
#include "launch/rules.h"
#include "launch/version_files.h"

namespace brisklet {

struct ModernLaunchInfo {
  Json profile;              // the merged manifest: arguments, mainClass, type
  std::string class_path;    // absolute paths joined by the system's separator, the game jar last
  Path natives_dir;          // versions/<name>/natives
  std::string log_argument;  // empty when the version has no logging configuration
  std::string asset_index_id;
};

// What the command needs of version `name`, its merged manifest, its
// libraries and its other files.
ModernLaunchInfo modern_launch_info(const std::string& name, Json profile, const LibraryPlan& plan,
                                    const VersionFiles& files);

// A manifest in the modern form has an `arguments` object.
bool is_modern_profile(const Json& profile);

// The player's identity offline, as servers in offline mode compute it:
// a name-based UUID of "OfflinePlayer:" + name, 32 hex digits.
std::string offline_uuid(const std::string& player_name);

std::vector<std::string> modern_command(const LaunchInputs& in, const ModernLaunchInfo& info, const Platform& platform);

}  // namespace brisklet
