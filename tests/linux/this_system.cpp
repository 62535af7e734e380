#include "this_system.h"

namespace brisklet::test {

const char* vendor_os_name() { return "linux"; }
bool keeps_mode_bits() { return true; }

}  // namespace brisklet::test
