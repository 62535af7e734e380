#pragma once
// The conditions a modern manifest puts on a library or an argument: a list
// of {action, os: {name, arch, version}, features: {…}}.
#include <string>

#include "base/json_members.h"

namespace brisklet {

// The machine as the vendor names it.
struct Platform {
  std::string os_name;     // "linux", "windows" or "osx"
  std::string arch;        // "x86", "x86_64" or "arm64"
  std::string os_version;  // the kernel release
};

// What this launcher offers the game. Everything not named here, such as the
// demo user or the quick-play features, is false.
struct Features {
  bool has_custom_resolution = false;
};

Platform this_platform();

// Without rules (null, or an empty list) the thing is allowed. Otherwise the
// last rule that matches decides, and none matching means disallowed.
bool rules_allow(const Json& rules, const Platform& platform, const Features& features);

}  // namespace brisklet
