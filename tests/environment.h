#pragma once
// The test process's own environment, set and cleared in UTF-8 on either
// system; programs it starts inherit it.
#include <string>

namespace brisklet::test {

void set_environment(const std::string& name, const std::string& value);
void unset_environment(const std::string& name);

}  // namespace brisklet::test
