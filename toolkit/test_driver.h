#pragma once
// Drives the real windows from a test: answers message boxes and file dialogs
// before they open, clicks controls, reads what a player would see. Like the
// rest of the toolkit, callable from any thread.
#include <functional>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace tk::driver {

struct ShownMessageBox {
  std::string title;
  std::string text;
  std::vector<std::string> buttons;
  Icon icon = Icon::none;
};

// From now on message boxes are not shown: each takes the next scripted
// answer, or its default button when the script is used up, and is recorded.
// A scripted Answer::none closes the box through the window manager.
void script_message_boxes(std::vector<Answer> answers);
std::vector<ShownMessageBox> shown_message_boxes();
// Sets the result of the next file dialog (not shown then).
void set_next_file_dialog_result(const std::string& path);
// Runs `fn` on the UI thread once a window with this title is shown.
void when_shown(const std::string& title, std::function<void(WindowId)> fn);
// Plays no animations, so windows open and close at once; or plays them again.
void disable_animations();
void enable_animations();
// Clears the script, the records and the pending hooks.
void reset();

// A press and release of the left button in the middle of the control.
void click(ControlId control);
// The player picks entry `index` (from 1) of a drop-down list.
void pick_item(ControlId drop_down, int index);
// Lets the UI thread handle pending events for a while.
void process_events(int milliseconds = 0);
// The open top-level windows, in creation order.
std::vector<WindowId> open_windows();
// The first control of the window whose text is `text`, or 0.
ControlId find_control(WindowId window, const std::string& text);
std::vector<ControlId> controls(WindowId window);
ControlKind kind(ControlId control);
// The font family and pixel size the control draws with.
std::string font_family(ControlId control);
int font_pixel_size(ControlId control);
bool font_bold(ControlId control);
// The link target of a link label; the address a web view shows.
std::string link_target(ControlId link);
// Writes a picture of the window as it is drawn now (PNG).
bool save_screenshot(WindowId window, const std::string& file);

}  // namespace tk::driver
