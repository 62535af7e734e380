#pragma once
// How the vendor's Java runtimes differ from one system to another: the key
// its runtime list files them under, and whether their links are made.
#include <string>
#include <string_view>

namespace brisklet {

struct RuntimeSystem {
  std::string list_key;     // "linux", "windows-x64", …; "" when the list has nothing for this system
  bool makes_links = true;  // Windows runtimes carry no link that matters, and making one needs a right
                            // that players seldom have
};

// The system as the game's manifests name it ("linux", "windows") on a machine
// as `uname -m` names it ("x86_64", "i686", "aarch64", …).
RuntimeSystem runtime_system(std::string_view os, std::string_view machine);

// This system on the machine this build runs on.
RuntimeSystem this_runtime_system();

}  // namespace brisklet
