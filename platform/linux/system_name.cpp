#include "platform/system_name.h"

#include <sys/utsname.h>

namespace brisklet {

SystemName system_name() {
  utsname name{};
  if (uname(&name) != 0) return {};
  return {name.machine, name.release};
}

std::string game_os_name() { return "linux"; }

std::string runtime_platform() {
#if defined(__x86_64__)
  return "linux";
#elif defined(__i386__)
  return "linux-i386";
#else
  return "";
#endif
}

char class_path_separator() { return ':'; }

}  // namespace brisklet
