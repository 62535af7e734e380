// On Win32 the window tests draw on the desktop Wine shows on the display
// it was given (tools/windows/test.sh starts a virtual one): nothing to choose.
#include "tests/test_display.h"

namespace brisklet::test {

void choose_test_display() {}

}  // namespace brisklet::test
