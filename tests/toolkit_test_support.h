#pragma once
// What the toolkit's tests ask of the implementation under test beyond the
// contract: pictures made and read, and input as the window system delivers
// it. Each implementation's tests give these (tests/qt/, tests/win32/).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <source_location>
#include <string>
#include <vector>

#include "toolkit/test_driver.h"
#include "toolkit/toolkit.h"

namespace toolkit_test {

// A picture of one colour in a file format ("PNG", "JPG", "BMP", "PPM").
tk::Picture solid_picture(tk::Argb colour, int width, int height, const std::string& format);

struct Image {
  int width = 0, height = 0;
  std::vector<tk::Argb> pixels;  // row by row
  tk::Argb at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  bool operator==(const Image&) const = default;
};
// A PNG file's pixels; an empty image when it cannot be read.
Image read_png(const std::string& file);

// The size of the shown top-level window with this title, as the screen has it.
tk::Rect window_on_screen(const std::string& title);
// Presses Escape in the shown window with this title; false when there is none yet.
bool press_escape(const std::string& title);
// A click in the middle of the control, through the window system, which
// keeps it from a window that takes no input. UI thread; it may be handled
// from the events that follow.
void system_click(const std::string& title, tk::ControlId control);
// Presses the left button at (x, y) of the window with this title, moves
// the mouse by (dx, dy) and releases it there, through the window system.
void system_press(const std::string& title, int x, int y, int dx, int dy);
// Scrolls the list to the row (from 1) and clicks it through the window system.
void click_list_row(tk::ControlId list, int row);
// Counts the control's paints from now on; the function reads the count.
std::function<int()> count_paints(tk::ControlId control);

// Every test starts with no window open and no script.
class Toolkit : public ::testing::Test {
 protected:
  void TearDown() override {
    for (tk::WindowId w : tk::driver::open_windows()) tk::close_window(w);
    tk::driver::reset();
  }
  // Lets the UI thread work until `done` holds. An event the window system
  // lost (a click cancelled by another window taking the focus) fails the
  // waiting test after a minute, well past any wait of a loaded machine,
  // rather than holding the run until its time limit.
  template <typename Pred>
  static void pump_until(Pred done, std::source_location at = std::source_location::current()) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
      if (std::chrono::steady_clock::now() > give_up) {
        ADD_FAILURE_AT(at.file_name(), int(at.line()))
            << "gave up after a minute: what the test waits for here never happened";
        return;
      }
      tk::driver::process_events(5);
    }
  }
  // A file in the test's own temporary folder.
  static std::string temporary(const std::string& name) { return ::testing::TempDir() + name; }
};

}  // namespace toolkit_test
