/*
 * Changes the test process's own environment; setting a variable replaces its present value.
 */
#include "environment.h"

#include <cstdlib>

namespace brisklet::test {

void set_environment(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 1); }
void unset_environment(const std::string& name) { ::unsetenv(name.c_str()); }

}  // namespace brisklet::test
