/*
 * Fixed answers for Linux, by which tests can tell what to expect of the system.
 */
#include "this_system.h"

namespace brisklet::test {

const char* vendor_os_name() { return "linux"; }
bool java_runs_programs() { return true; }
bool keeps_replaced_build() { return false; }
bool opens_through_a_program_on_path() { return true; }
bool web_view_draws_pages() { return true; }
bool keeps_mode_bits() { return true; }

}  // namespace brisklet::test
