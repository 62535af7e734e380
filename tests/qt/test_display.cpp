// On Qt the window tests draw offscreen: no display server is needed.
#include "tests/test_display.h"

#include <cstdlib>

namespace brisklet::test {

void choose_test_display() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }

}  // namespace brisklet::test
