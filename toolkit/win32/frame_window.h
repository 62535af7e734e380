#pragma once
// A frameless top-level window painted by the toolkit: background picture,
// frame line, title-bar items, drag to move, opening and closing animations
// through the window's alpha. It paints at most once a screen frame, however
// often its controls change.
#include <windows.h>
// After windows.h, which it needs.
#include <gdiplus.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace tk {

class FrameWindow {
 public:
  FrameWindow(FrameWindow* owner, const std::string& title, int width, int height);
  FrameWindow(const FrameWindow&) = delete;
  FrameWindow& operator=(const FrameWindow&) = delete;
  // The toolkit's frame window of a top-level window, or null.
  static FrameWindow* of(HWND hwnd);

  WindowId id = 0;
  HWND hwnd = nullptr;
  std::string title;
  MessageHook hook;
  ClickHandler click_handler;
  int close_animation = 7;
  Icon icon = Icon::none;  // message boxes draw theirs at the left
  // What Enter presses (a message box's default button); 0: nothing.
  ControlId default_button = 0;

  void set_frame(std::shared_ptr<Gdiplus::Bitmap> background, Argb frame, int title_items);
  void open_animated(int animation);
  // Runs `fn` from the event loop once the opening is done.
  void when_opened(std::function<void()> fn);
  // Asks the hook, then closes with the closing animation and destroys itself.
  void request_close();
  // Reports a click on one of this window's controls.
  void report_click(ControlId control);
  // Escape closes; Enter presses the default button. True when handled.
  bool key(UINT virtual_key);
  void set_enabled(bool enabled);
  // The window's background at its full size, drawn with `origin` at (0, 0):
  // a control draws the part beneath it so. It holds the group boxes, so
  // that the controls over their frame lines leave them showing.
  void draw_background(Gdiplus::Graphics& g, POINT origin) const;
  // The same with the frame line and the title's buttons over it: what a
  // painted control shows through its transparent parts.
  void draw_beneath_controls(Gdiplus::Graphics& g, POINT origin) const;
  // Draws the background and every control again: a group box changed.
  void background_changed();
  // The background brush of the native controls, aligned by the caller.
  HBRUSH background_brush() const { return brush_; }
  // The whole window as it looks now, controls included (32-bit pixels).
  HBITMAP picture() const;

 private:
  static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
  enum class TitleButton { none, close, minimise, maximise };
  RECT title_button_rect(TitleButton b) const;
  TitleButton title_button_at(POINT p) const;
  bool ask_hook(Message message);
  void animate(int animation, bool opening);
  void step_animation();
  void apply_animation(double t);
  void finish();
  void opened();
  void paint();
  // The background, frame line, title-bar items and icon.
  void draw(HDC dc) const;
  void draw_title(Gdiplus::Graphics& g) const;
  void make_brush();
  void set_hovered(TitleButton b);

  HWND owner_ = nullptr;
  WindowId owner_id_ = 0;
  int width_, height_;
  std::shared_ptr<Gdiplus::Bitmap> background_;
  Gdiplus::Color frame_{255, 255, 255, 255};
  Gdiplus::Color title_glyph_{255, 255, 255, 255};
  int title_items_ = 0;
  HBRUSH brush_ = nullptr;
  bool closing_ = false;
  bool open_ = false;
  std::vector<std::function<void()>> on_open_;
  // The animation under way: its number, direction, time played, last step
  // and the value it started from.
  bool animating_ = false;
  int animation_ = 0;
  bool opening_ = true;
  long long animation_played_ = 0;
  long long animation_tick_ = 0;
  double animation_from_ = 0;
  double animation_value_ = 0;
  long long last_paint_ = -1;
  bool paint_planned_ = false;
  TitleButton hovered_ = TitleButton::none;
  TitleButton pressed_ = TitleButton::none;
};

}  // namespace tk
