/*
 * Answers questions about the system under test with fixed Windows values, so callers need no
 * checks at run time.
 */
#include "this_system.h"

namespace brisklet::test {

const char* vendor_os_name() { return "windows"; }
bool java_runs_programs() { return false; }
bool keeps_replaced_build() { return true; }
bool opens_through_a_program_on_path() { return false; }
bool web_view_draws_pages() { return false; }
bool keeps_mode_bits() { return false; }

}  // namespace brisklet::test
