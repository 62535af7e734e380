// What only the Win32 toolkit does: a web view where no browser control can
// be made (Wine without its browser engine) sends the page to the player's
// browser and says so in its place.
#include <gtest/gtest.h>

#include "tests/toolkit_test_support.h"

using namespace tk;
using namespace toolkit_test;

TEST_F(Toolkit, AWebViewWithoutBrowserControlSaysThePageOpenedInTheBrowser) {
  WindowId w = create_window(0, "web", 400, 300);
  attach_frame(w, {}, 0xFF000000, 0);
  const ControlId view = add_web_view(w, {10, 10, 380, 280}, "about:blank");
  show_window(w, 0);
  EXPECT_EQ(driver::kind(view), ControlKind::web_view);
  EXPECT_EQ(text(view), "网页已在浏览器中打开");
  EXPECT_EQ(driver::link_target(view), "about:blank");
  navigate(view, "about:logo");
  EXPECT_EQ(driver::link_target(view), "about:logo");

  // The notice is drawn: the view's middle holds more than the plain background.
  const std::string shot = temporary("web.png");
  ASSERT_TRUE(driver::save_screenshot(w, shot));
  const Image seen = read_png(shot);
  int inked = 0;
  for (int x = 100; x < 300; ++x) inked += (seen.at(x, 150) & 0xFFFFFF) != 0xF0F0F0;
  EXPECT_GT(inked, 5);
}
