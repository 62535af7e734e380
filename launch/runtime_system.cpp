#include "launch/runtime_system.h"

#include "platform/build_machine.h"
#include "platform/system_name.h"

namespace brisklet {

RuntimeSystem runtime_system(std::string_view os, std::string_view machine) {
  struct Key {
    std::string_view os;
    std::string_view machine;
    std::string_view list_key;
  };
  static constexpr Key keys[] = {
      {"linux", "x86_64", "linux"},       {"linux", "i686", "linux-i386"},         {"windows", "x86_64", "windows-x64"},
      {"windows", "i686", "windows-x86"}, {"windows", "aarch64", "windows-arm64"},
  };
  RuntimeSystem system;
  system.makes_links = os != "windows";
  for (const Key& key : keys)
    if (key.os == os && key.machine == machine) system.list_key = key.list_key;
  return system;
}

RuntimeSystem this_runtime_system() { return runtime_system(game_os_name(), build_machine_name); }

}  // namespace brisklet
