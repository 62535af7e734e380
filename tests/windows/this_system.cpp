#include "this_system.h"

namespace brisklet::test {

const char* vendor_os_name() { return "windows"; }
bool keeps_mode_bits() { return false; }

}  // namespace brisklet::test
