#pragma once
// The Java command line of a game start, as an argument vector: each piece is
// one argument, so a name or path with spaces or shell characters stays whole.
#include <string>
#include <vector>

#include "accounts/login.h"
#include "launch/old_form_manifest.h"

namespace brisklet {

struct LaunchInputs {
  std::string java_path;
  std::string max_memory_mb;
  std::string player_name;  // the profile name when logged in
  std::string version_name;
  bool official_login = false;
  LoginSession session;       // empty offline
  bool own_game_dir = false;  // the version holds 游戏独立
  std::vector<std::string> agent_arguments;  // JVM options before the main class: an account server's agent
};

// A version with minecraft.jar in its folder.
std::vector<std::string> legacy_command(const LaunchInputs& in);

// A version started from its manifest; placeholders in the template are
// filled one argument at a time.
std::vector<std::string> manifest_command(const LaunchInputs& in, const ManifestLaunchInfo& info);

// The template's ${…} placeholders replaced in one pass; inserted text is not
// searched for placeholders again.
std::string fill_placeholders(const std::string& argument, const LaunchInputs& in);

}  // namespace brisklet
