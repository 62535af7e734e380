// Entry of the window tests: the toolkit's UI thread is the test thread.
#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/startup_window.h"
#include "toolkit/test_driver.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  brisklet::start_toolkit(argc, argv);
  tk::driver::disable_animations();
  return RUN_ALL_TESTS();
}
