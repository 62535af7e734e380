/*
 * Opens the profile window three times and checks both the entries it offers and the index it
 * returns. The driver's handler plays the user: it reads the list, then picks and confirms or
 * closes the window.
 */
#include "accounts/profile_choice_window.h"

#include <gtest/gtest.h>

#include "toolkit/test_driver.h"

using namespace brisklet;

TEST(ProfileChoiceWindow, GivesThePickedProfileOrNone) {
  const std::vector<std::string> names = {"Alex", "Steve", "玩家"};
  struct Case {
    int pick;  // the entry picked (from 1), or 0: the window is closed instead
    int chosen;
  };
  for (const Case c : {Case{2, 1}, Case{3, 2}, Case{0, -1}}) {
    std::vector<std::string> offered;
    // Registered before the window opens, because the call below gives back the final choice and
    // leaves no later moment to act.
    tk::driver::when_shown("选择角色", [&](tk::WindowId w) {
      const tk::ControlId list = tk::driver::find_control(w, "Alex");
      for (int i = 1; i <= tk::item_count(list); ++i) offered.push_back(tk::item_text(list, i));
      if (c.pick == 0) return tk::close_window(w);
      tk::driver::pick_item(list, c.pick);
      tk::driver::click(tk::driver::find_control(w, "确定"));
    });
    // List entries count from 1 but the result counts from 0: picking 2 gives 1, closing gives -1.
    EXPECT_EQ(open_profile_choice_window(0, names), c.chosen) << c.pick;
    EXPECT_EQ(offered, names);
  }
}
