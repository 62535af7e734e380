// Entry of the window tests: the toolkit's UI thread is the test thread.
#include <gtest/gtest.h>

#include "shell/startup_window.h"
#include "test_display.h"
#include "toolkit/test_driver.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv) {
  brisklet::test::choose_test_display();
  testing::InitGoogleTest(&argc, argv);
  brisklet::start_toolkit(argc, argv);
  tk::driver::disable_animations();
  return RUN_ALL_TESTS();
}
