#include "platform/system_name.h"

#include <sys/utsname.h>

namespace brisklet {

SystemName system_name() {
  utsname name{};
  if (uname(&name) != 0) return {};
  return {name.machine, name.release};
}

std::string game_os_name() { return "linux"; }

char class_path_separator() { return ':'; }

}  // namespace brisklet
