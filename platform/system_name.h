#pragma once
// What the running system calls its machine and its release, as the game's
// manifests ask about them in their rules, and the names the game's vendor
// and Java give this system.
#include <string>

namespace brisklet {

struct SystemName {
  std::string machine;  // "x86_64", "aarch64", …; "" when unknown
  std::string release;  // the kernel or system version, "" when unknown
};

SystemName system_name();

// This system as the game's manifests name it in their rules and native
// maps: "linux" or "windows" ("osx" elsewhere).
std::string game_os_name();

// What Java puts between the entries of a class path here.
char class_path_separator();

}  // namespace brisklet
