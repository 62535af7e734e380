// Outlined and haloed labels are drawn over whatever lies beneath them: after
// the picture or a control beneath them changed, or repainted, they look
// exactly as labels first drawn there, and beyond their text the window
// shows through.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/painted_label_cases.h"
#include "tests/toolkit_test_support.h"
#include "toolkit/test_driver.h"
#include "toolkit/toolkit.h"

using namespace tk;
using painted_label_cases::LabelCase;
using painted_label_cases::painted_labels;
using toolkit_test::Image;

namespace {

constexpr int width = 400, height = 170;

// A picture whose every pixel differs from its neighbours, as a PPM, which
// both toolkits read.
Picture busy_picture(int seed) {
  Picture ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      ppm += {char((x * 7 + y * 3 + seed) % 256), char((x * y + seed * 5) % 256), char((x * 13 ^ y * 11) % 256)};
  return ppm;
}

Picture plain_picture(uint8_t r, uint8_t g, uint8_t b) {
  Picture ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (int i = 0; i < width * height; ++i) ppm += {char(r), char(g), char(b)};
  return ppm;
}

// What lies beneath the labels.
struct Beneath {
  Picture picture;
  int bar_position;
};

struct LabelWindow {
  WindowId window = 0;
  ControlId bar = 0;
  std::vector<ControlId> labels;
};

LabelWindow open_window(const Beneath& beneath, const std::string& first_text) {
  LabelWindow w;
  w.window = create_window(0, "描边与光晕", width, height);
  attach_frame(w.window, beneath.picture, rgb(128, 128, 128), 0);
  w.bar = add_progress_bar(w.window, {20, 125, 200, 30});
  for (const LabelCase& l : painted_labels)
    w.labels.push_back(
        add_label(w.window, l.place, w.labels.empty() ? first_text : l.text, l.style, l.align, l.effect));
  set_position(w.bar, beneath.bar_position);
  show_window(w.window, 0);
  driver::process_events(50);
  return w;
}

Image screenshot(WindowId window) {
  const std::string file = ::testing::TempDir() + "labels.png";
  EXPECT_TRUE(driver::save_screenshot(window, file));
  return toolkit_test::read_png(file);
}

void expect_same_pixels(const Image& seen, const Image& expected, const std::string& what) {
  ASSERT_EQ(seen.width, expected.width) << what;
  ASSERT_EQ(seen.height, expected.height) << what;
  int differing = 0;
  for (size_t i = 0; i < seen.pixels.size(); ++i) differing += seen.pixels[i] != expected.pixels[i];
  EXPECT_EQ(differing, 0) << what;
}

// The window as one opened afresh with this text and this beneath it shows it.
Image fresh_look(const Beneath& beneath, const std::string& first_text) {
  const LabelWindow fresh = open_window(beneath, first_text);
  const Image look = screenshot(fresh.window);
  close_window(fresh.window);
  return look;
}

class PaintedLabels : public ::testing::Test {
 protected:
  void SetUp() override { shown = open_window(beneath, painted_labels[0].text); }
  void TearDown() override {
    close_window(shown.window);
    driver::reset();
  }

  // Shows what a fresh window shows, and again once its labels were hidden and shown.
  void expect_fresh_look(const std::string& when) {
    const Image expected = fresh_look(beneath, first_text);
    expect_same_pixels(screenshot(shown.window), expected, when);
    for (bool visible : {false, true})
      for (ControlId label : shown.labels) set_visible(label, visible);
    driver::process_events(50);
    expect_same_pixels(screenshot(shown.window), expected, when + ", repainted");
  }

  Beneath beneath{busy_picture(0), 30};
  std::string first_text = painted_labels[0].text;
  LabelWindow shown;
};

}  // namespace

TEST_F(PaintedLabels, LookAsIfFirstDrawnOverWhatLiesBeneathThem) {
  expect_fresh_look("first shown");
  first_text = "正在下载:assets/sound/2.ogg";
  set_text(shown.labels[0], first_text);
  driver::process_events(50);
  expect_fresh_look("text changed");
  beneath.bar_position = 80;  // a control under a label changes
  set_position(shown.bar, beneath.bar_position);
  driver::process_events(50);
  expect_fresh_look("the control beneath changed");
  for (const auto& [what, picture] :
       {std::pair{"another picture", busy_picture(99)}, std::pair{"a plain colour", plain_picture(90, 160, 220)}}) {
    beneath.picture = picture;
    attach_frame(shown.window, picture, rgb(128, 128, 128), 0);
    driver::process_events(50);
    expect_fresh_look(what);
  }
}

// Text vertically centred in a box taller than it leaves the box's top row
// to the window beneath, halo and outline included.
TEST_F(PaintedLabels, LeaveTheWindowBeyondTheirTextAsItWas) {
  const Image with_labels = screenshot(shown.window);
  for (ControlId label : shown.labels) set_visible(label, false);
  driver::process_events(50);
  const Image without = screenshot(shown.window);
  for (const LabelCase& l : painted_labels) {
    const int y = l.place.y + 1;
    for (int x = l.place.x; x < std::min(l.place.x + l.place.w, width); ++x)
      ASSERT_EQ(with_labels.at(x, y), without.at(x, y)) << l.text << " at " << x << "," << y;
  }
}
