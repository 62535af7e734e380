// Entry of the toolkit's own tests where no windows library is built: the
// toolkit's UI thread is the test thread.
#include <gtest/gtest.h>

#include "toolkit/test_driver.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  tk::init(argc, argv);
  tk::driver::disable_animations();
  return RUN_ALL_TESTS();
}
