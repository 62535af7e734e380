#pragma once
// What the running system calls its machine and its release, as the game's
// manifests ask about them in their rules.
#include <string>

namespace brisklet {

struct SystemName {
  std::string machine;  // "x86_64", "aarch64", …; "" when unknown
  std::string release;  // the kernel or system version, "" when unknown
};

SystemName system_name();

}  // namespace brisklet
