/*
 * Runs a borderless layered window whose C++ object is tied to its HWND: WM_NCCREATE stores the
 * pointer, procedure passes later messages to handle, and WM_NCDESTROY deletes the object. Drawing
 * goes through draw, shared by the throttled WM_PAINT and by picture, while make_brush keeps a
 * bitmap copy of the background for native controls. Opening and closing share one timer-driven
 * animation, which ends in opened or finish. A close starts in request_close, where the hook may
 * refuse it; finish then destroys the window and the object with it, so no member may be touched
 * afterwards.
 */
#include "toolkit/win32/frame_window.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "toolkit/driver_hooks.h"
#include "toolkit/handler_guard.h"
#include "toolkit/posted_writes.h"
#include "toolkit/win32/control_events.h"
#include "toolkit/win32/event_loop.h"
#include "toolkit/win32/fonts.h"
#include "toolkit/win32/painted_control.h"
#include "toolkit/win32/registry.h"
#include "toolkit/win32/wide.h"

namespace tk {
namespace {

constexpr int animation_ms = 200;
// The most one timer step may add to the time played, so a 200 ms animation takes at least five
// steps.
constexpr int max_step_ms = 40;
constexpr int title_button_w = 32;
constexpr int title_button_h = 24;
constexpr UINT_PTR animation_timer = 1;
constexpr UINT_PTR paint_timer = 2;
const wchar_t* const class_name = L"BriskletFrame";

Gdiplus::Color colour_of(Argb c) { return Gdiplus::Color(BYTE(c >> 24), BYTE(c >> 16), BYTE(c >> 8), BYTE(c)); }

// White title-bar glyphs over a dark picture, dark ones over a light picture:
// the close button must be seen on either. Only the part under the buttons
// is read; the picture is drawn stretched over the window.
Gdiplus::Color glyph_colour_over(Gdiplus::Bitmap* background, RECT area, int width, int height) {
  const Gdiplus::Color on_light(255, 70, 70, 70), on_dark(255, 255, 255, 255);
  if (!background) return on_light;  // the plain light fill
  // Picture pixels per window pixel: an 800 pixel wide picture over a 400 pixel window gives sx =
  // 2.
  const double sx = double(background->GetWidth()) / width, sy = double(background->GetHeight()) / height;
  long long sum = 0, pixels = 0;
  // The + 1 bounds read at least one row and column of a small picture. At sy = 0.025, top 1 and
  // bottom 25 both become 0, and row 0 is still read.
  for (int y = int(area.top * sy); y < std::max(int(area.bottom * sy), int(area.top * sy) + 1); ++y)
    for (int x = int(area.left * sx); x < std::max(int(area.right * sx), int(area.left * sx) + 1); ++x) {
      Gdiplus::Color c;
      if (background->GetPixel(x, y, &c) != Gdiplus::Ok) continue;
      // The weights add up to 32, so a grey keeps its value and white gives 255.
      sum += (c.GetR() * 11 + c.GetG() * 16 + c.GetB() * 5) / 32;
      ++pixels;
    }
  // If no pixel could be read, the white glyph is used.
  return pixels > 0 && sum / pixels > 160 ? on_light : on_dark;
}

// Centres in the work area, which leaves out the taskbar. For an area of 1920 x 1040 and a window
// of 400 x 300 the result is (760, 370). Adding left and right, not just taking the width, keeps
// it right on a monitor with negative coordinates.
POINT centred(HWND owner, int width, int height) {
  HMONITOR monitor =
      owner ? MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST) : MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{sizeof info, {}, {}, 0};
  GetMonitorInfoW(monitor, &info);
  const RECT& area = info.rcWork;
  return {(area.left + area.right - width) / 2, (area.top + area.bottom - height) / 2};
}

}  // namespace

FrameWindow::FrameWindow(FrameWindow* owner, const std::string& window_title, int width, int height)
    : title(window_title),
      owner_(owner ? owner->hwnd : nullptr),
      owner_id_(owner ? owner->id : 0),
      width_(width),
      height_(height) {
  const POINT at = centred(owner_, width, height);
  // Layered for the animations' alpha; a window without owner has its own taskbar button.
  const DWORD ex_style = WS_EX_LAYERED | (owner ? 0 : WS_EX_APPWINDOW);
  // The last argument reaches procedure in WM_NCCREATE, which sets hwnd before this call returns;
  // the lines below rely on that.
  CreateWindowExW(ex_style, window_class(class_name, procedure), wide(title).c_str(),
                  WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, at.x, at.y, width, height, owner_, nullptr,
                  GetModuleHandleW(nullptr), this);
  // A layered window stays invisible until its attributes are set once.
  SetLayeredWindowAttributes(hwnd, 0, 255, LWA_ALPHA);
  make_brush();
}

// The class name is checked first because windows of other classes may keep something else in
// GWLP_USERDATA, and the cast would turn that into a bad pointer.
FrameWindow* FrameWindow::of(HWND h) {
  wchar_t name[32];
  if (!h || !GetClassNameW(h, name, 32) || lstrcmpW(name, class_name) != 0) return nullptr;
  return reinterpret_cast<FrameWindow*>(GetWindowLongPtrW(h, GWLP_USERDATA));
}

LRESULT CALLBACK FrameWindow::procedure(HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<FrameWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->hwnd = h;
    SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FrameWindow*>(GetWindowLongPtrW(h, GWLP_USERDATA));
  // Some messages arrive before WM_NCCREATE has stored the object.
  if (!self) return DefWindowProcW(h, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    // After finish this is the second call for the same id, so forget_window has to accept an id
    // it has already dropped.
    forget_window(self->id);  // gone with its owner, without a close of its own
    // The window owns the object, which therefore has to come from new. WM_NCDESTROY is the last
    // message, and only the handle is used after this.
    delete self;
    return DefWindowProcW(h, message, wparam, lparam);
  }
  return self->handle(message, wparam, lparam);
}

LRESULT FrameWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCHITTEST: {
      // Everywhere off the title buttons (and the controls, which take their
      // own clicks) moves the window.
      POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      ScreenToClient(hwnd, &p);
      // HTCAPTION lets the system do the dragging, and HTCLIENT brings the button's clicks here as
      // ordinary mouse messages.
      return title_button_at(p) == TitleButton::none ? HTCAPTION : HTCLIENT;
    }
    case WM_NCLBUTTONDBLCLK:
      return 0;  // no maximising by a double click on the picture
    case WM_MOUSEMOVE: {
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
      // Tracking ends with each WM_MOUSELEAVE, so it is asked for again on every move.
      TrackMouseEvent(&track);
      set_hovered(title_button_at({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}));
      return 0;
    }
    case WM_MOUSELEAVE:
    // Leaving a button for the rest of the window counts as a move over the caption, so it arrives
    // here and not as WM_MOUSEMOVE.
    case WM_NCMOUSEMOVE:
      set_hovered(TitleButton::none);
      break;
    case WM_LBUTTONDOWN:
      pressed_ = title_button_at({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      // With the capture, a release outside the window still arrives and clears pressed_.
      SetCapture(hwnd);
      return 0;
    case WM_LBUTTONUP: {
      ReleaseCapture();
      const TitleButton b = title_button_at({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      const TitleButton pressed = std::exchange(pressed_, TitleButton::none);
      // Only a press and a release on the same button count, so a press can be taken back by
      // sliding off before letting go.
      if (b == TitleButton::none || b != pressed) return 0;
      if (b == TitleButton::close)
        request_close();
      else if (b == TitleButton::minimise)
        ShowWindow(hwnd, SW_MINIMIZE);
      else
        ShowWindow(hwnd, IsZoomed(hwnd) ? SW_RESTORE : SW_MAXIMIZE);
      return 0;
    }
    case WM_ERASEBKGND:
      // Claims the erasing is done: paint covers the whole window, and a separate erase would
      // flicker.
      return 1;
    case WM_PAINT:
      paint();
      return 0;
    case WM_PRINTCLIENT:
      // picture arrives here; this way skips the once-a-frame limit in paint and draws at once.
      draw(reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_TIMER:
      if (wparam == animation_timer) {
        step_animation();
      } else if (wparam == paint_timer) {
        // Timers repeat, so this one is stopped after its first tick. Clearing the flag lets paint
        // plan the next one, and the invalidation brings the WM_PAINT that was put off.
        KillTimer(hwnd, paint_timer);
        paint_planned_ = false;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_CLOSE:  // Alt+F4 and the like go through the same road as ours
      request_close();
      return 0;
    case WM_COMMAND:
      // lparam is null for menu and accelerator commands, which have no control behind them.
      if (lparam) control_command(*this, reinterpret_cast<HWND>(lparam), HIWORD(wparam));
      return 0;
    case WM_NOTIFY:
      return control_notify(*this, *reinterpret_cast<NMHDR*>(lparam));
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return reinterpret_cast<LRESULT>(
          control_colour(*this, reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam)));
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// Renders the background at window size into a bitmap and makes a pattern brush of it. The
// previous brush is deleted first, so a handle taken from background_brush does not outlive this
// call.
void FrameWindow::make_brush() {
  if (brush_) DeleteObject(brush_);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made compatible with the screen, as a new memory DC holds a monochrome bitmap and would give
  // one without colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width_, height_);
  HGDIOBJ old = SelectObject(dc, bitmap);
  {
    Gdiplus::Graphics g(dc);
    draw_background(g, {0, 0});
  }
  SelectObject(dc, old);
  // The brush keeps its own copy of the pixels, so the bitmap can go.
  brush_ = CreatePatternBrush(bitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

void FrameWindow::set_frame(std::shared_ptr<Gdiplus::Bitmap> background, Argb frame, int title_items) {
  background_ = std::move(background);
  frame_ = colour_of(frame);
  title_items_ = title_items;
  // Needs the new background_ in place. The area under the close button stands for all the title's
  // glyphs, the caption included.
  title_glyph_ = glyph_colour_over(background_.get(), title_button_rect(TitleButton::close), width_, height_);
  make_brush();
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void FrameWindow::draw_background(Gdiplus::Graphics& g, POINT origin) const {
  // A control at (50, 80) passes that as origin, and the picture then starts at (-50, -80) on its
  // surface, which lines it up with the window's.
  const Gdiplus::Rect area(-origin.x, -origin.y, width_, height_);
  if (background_) {
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    g.DrawImage(background_.get(), area);
  } else {
    Gdiplus::SolidBrush plain(Gdiplus::Color(255, 240, 240, 240));
    g.FillRectangle(&plain, area);
  }
  draw_group_boxes(g, id, origin);
}

void FrameWindow::background_changed() {
  // The brush is a snapshot that includes the group boxes, so it is remade before the controls
  // redraw with it.
  make_brush();
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// Buttons fill slots from the right edge, and an absent one leaves no gap. With width 400 and all
// three shown, the left edges are close 367, maximise 335 and minimise 303; without maximise,
// minimise moves to 335.
RECT FrameWindow::title_button_rect(TitleButton b) const {
  int slot = 0;
  if (b == TitleButton::close)
    slot = 1;
  else if (b == TitleButton::maximise)
    slot = (title_items_ & title_close) ? 2 : 1;
  else if (b == TitleButton::minimise)
    slot = 1 + ((title_items_ & title_close) ? 1 : 0) + ((title_items_ & title_maximise) ? 1 : 0);
  const int left = width_ - slot * title_button_w - 1;
  return {left, 1, left + title_button_w, 1 + title_button_h};
}

FrameWindow::TitleButton FrameWindow::title_button_at(POINT p) const {
  const std::pair<TitleButton, int> items[] = {{TitleButton::close, title_close},
                                               {TitleButton::maximise, title_maximise},
                                               {TitleButton::minimise, title_minimise}};
  for (auto [b, flag] : items) {
    const RECT r = title_button_rect(b);
    // The flag matters as well as the rectangle: without a close button, maximise takes slot 1,
    // the very place title_button_rect still gives for close.
    if ((title_items_ & flag) && PtInRect(&r, p)) return b;
  }
  return TitleButton::none;
}

void FrameWindow::set_hovered(TitleButton b) {
  // Mouse moves come in quick succession; only a change of button is worth a repaint.
  if (b == hovered_) return;
  hovered_ = b;
  InvalidateRect(hwnd, nullptr, FALSE);
}

void FrameWindow::draw_title(Gdiplus::Graphics& g) const {
  if (title_items_ & title_caption) {
    Gdiplus::FontFamily family(installed_face("宋体").c_str());
    Gdiplus::Font font(&family, 13, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::SolidBrush ink(title_glyph_);  // seen on light and dark pictures alike
    Gdiplus::StringFormat format;
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    const std::wstring caption = wide(title);
    // The text area ends at width_ - 110, clear of three buttons, which begin at width_ - 97.
    g.DrawString(caption.c_str(), int(caption.size()), &font,
                 Gdiplus::RectF(10, 2, Gdiplus::REAL(width_ - 120), title_button_h), &format, &ink);
  }
  const std::pair<TitleButton, int> items[] = {{TitleButton::close, title_close},
                                               {TitleButton::maximise, title_maximise},
                                               {TitleButton::minimise, title_minimise}};
  for (auto [b, flag] : items) {
    if (!(title_items_ & flag)) continue;
    const RECT r = title_button_rect(b);
    if (hovered_ == b) {
      Gdiplus::SolidBrush fill(b == TitleButton::close ? Gdiplus::Color(220, 232, 17, 35)
                                                       : Gdiplus::Color(90, 255, 255, 255));
      g.FillRectangle(&fill, Gdiplus::Rect(r.left, r.top, title_button_w, title_button_h));
    }
    Gdiplus::Pen pen(hovered_ == b ? Gdiplus::Color(255, 255, 255, 255) : title_glyph_, 1.6f);
    const float cx = (r.left + r.right) / 2.0f, cy = (r.top + r.bottom) / 2.0f;
    if (b == TitleButton::close) {
      g.DrawLine(&pen, cx - 5, cy - 5, cx + 5, cy + 5);
      g.DrawLine(&pen, cx - 5, cy + 5, cx + 5, cy - 5);
    } else if (b == TitleButton::minimise) {
      g.DrawLine(&pen, cx - 5, cy, cx + 5, cy);
    } else {
      g.DrawRectangle(&pen, cx - 5, cy - 4, 10.0f, 8.0f);
    }
  }
}

namespace {

LPCWSTR system_icon(Icon icon) {
  switch (icon) {
    case Icon::error:
      return IDI_ERROR;
    case Icon::question:
      return IDI_QUESTION;
    case Icon::warning:
      return IDI_WARNING;
    case Icon::information:
      return IDI_INFORMATION;
    case Icon::none:
      break;
  }
  return nullptr;
}

}  // namespace

void FrameWindow::paint() {
  // The window's dirty parts are painted together when the frame is due.
  const int wait = ms_until_frame(last_paint_);
  if (wait > 0) {
    // BeginPaint is not called on this way out, so the dirty area is validated here; otherwise
    // WM_PAINT would come again at once and keep the loop busy until the frame is due.
    ValidateRect(hwnd, nullptr);
    // One timer serves all the paints put off until then.
    if (!paint_planned_) SetTimer(hwnd, paint_timer, UINT(wait), nullptr);
    paint_planned_ = true;
    return;
  }
  last_paint_ = steady_ms();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  // Drawn off screen and copied in one go, so no half-drawn state shows.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width_, height_);
  HGDIOBJ old = SelectObject(memory, bitmap);
  draw(memory);
  BitBlt(dc, 0, 0, width_, height_, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  EndPaint(hwnd, &ps);
}

void FrameWindow::draw_beneath_controls(Gdiplus::Graphics& g, POINT origin) const {
  draw_background(g, origin);
  // draw_background applies origin itself, so the shift for the frame line and title comes after
  // it; set earlier, it would move the background twice.
  g.TranslateTransform(Gdiplus::REAL(-origin.x), Gdiplus::REAL(-origin.y));
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
  Gdiplus::Pen line(frame_, 1);
  g.DrawRectangle(&line, 0, 0, width_ - 1, height_ - 1);
  draw_title(g);
  g.ResetTransform();
}

void FrameWindow::draw(HDC dc) const {
  {
    Gdiplus::Graphics g(dc);
    draw_beneath_controls(g, {0, 0});
  }
  if (LPCWSTR name = system_icon(icon)) DrawIconEx(dc, 20, 40, LoadIconW(nullptr, name), 32, 32, 0, nullptr, DI_NORMAL);
}

namespace {

// Prints the visible children of `parent` into `dc`, which shows `parent`
// with its window's top left at (0, 0), from the bottom up, and theirs
// after each (a list's header). Each prints into a picture of its own, over
// what lies beneath it: a control that clips its painting to its own client
// area (a check box) then draws where it stands.
void print_children(HWND parent, HDC dc) {
  RECT outer;
  GetWindowRect(parent, &outer);
  // GW_CHILD gives the topmost child, GW_HWNDLAST the bottom one, and GW_HWNDPREV climbs from
  // there, so upper controls cover lower ones.
  for (HWND c = GetWindow(GetWindow(parent, GW_CHILD), GW_HWNDLAST); c; c = GetWindow(c, GW_HWNDPREV)) {
    if (!IsWindowVisible(c)) continue;
    RECT r;
    GetWindowRect(c, &r);
    OffsetRect(&r, -outer.left, -outer.top);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC own = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = SelectObject(own, bitmap);
    // Starts from what is already drawn beneath, so the control's transparent parts show it.
    BitBlt(own, 0, 0, width, height, dc, r.left, r.top, SRCCOPY);
    // PRF_CHILDREN is left out because the recursion below prints the children.
    SendMessageW(c, WM_PRINT, reinterpret_cast<WPARAM>(own), PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
    print_children(c, own);
    // A control cut to a shape of its own shows only that.
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(c, shape) != ERROR) {
      // The region is relative to the control and the clip to the parent's picture, hence the
      // shift.
      OffsetRgn(shape, r.left, r.top);
      SelectClipRgn(dc, shape);
    }
    BitBlt(dc, r.left, r.top, width, height, own, 0, 0, SRCCOPY);
    // SelectClipRgn works on a copy, so the clip has to be lifted here or it would also cut the
    // next sibling.
    SelectClipRgn(dc, nullptr);
    DeleteObject(shape);
    SelectObject(own, old);
    DeleteObject(bitmap);
    DeleteDC(own);
  }
}

}  // namespace

// The caller owns the returned bitmap and has to delete it.
HBITMAP FrameWindow::picture() const {
  BITMAPINFO info{};
  // The negative height puts the top row first in memory.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // The frame's own paint, then each visible control from the bottom up, each printing itself.
  SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  print_children(hwnd, dc);
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

void FrameWindow::open_animated(int animation) {
  if (owner_) EnableWindow(owner_, FALSE);  // modal to its owner only
  // The first state is set before the window is shown, so the first frame
  // the player sees is already the animation's.
  if (animations_enabled) animate(animation, true);
  ShowWindow(hwnd, SW_SHOW);
  SetForegroundWindow(hwnd);
  // Without an animation no timer will call opened, so it is posted. The id is looked up again
  // when it runs, as the window may be gone by then.
  if (!animating_) {
    const WindowId self = id;
    post([self] {
      if (FrameWindow* w = find_window(self)) w->opened();
    });
  }
  driver::window_shown(id, title);
}

// Even on an open window `fn` is posted, not called, so it cannot run inside the caller. Functions
// queued earlier wait for opened, and are dropped if the window closes before that.
void FrameWindow::when_opened(std::function<void()> fn) {
  if (open_) {
    const WindowId self = id;
    post([self, fn = std::move(fn)] {
      if (find_window(self)) run_handler(self, fn);
    });
  } else {
    on_open_.push_back(std::move(fn));
  }
}

void FrameWindow::opened() {
  if (open_ || closing_) return;
  // Set before the functions run, so a when_opened call made by one of them posts and does not add
  // to the list being emptied.
  open_ = true;
  for (auto& fn : std::exchange(on_open_, {})) run_handler(id, fn);
}

void FrameWindow::animate(int animation, bool opening) {
  // A window closed while it still opens fades from where it is.
  animation_from_ = animating_ ? animation_value_ : (opening ? 0.0 : 1.0);
  animation_ = animation;
  opening_ = opening;
  animation_played_ = 0;
  animation_tick_ = steady_ms();
  animating_ = true;
  apply_animation(animation_from_);
  SetTimer(hwnd, animation_timer, 10, nullptr);
}

void FrameWindow::apply_animation(double t) {
  animation_value_ = t;
  SetLayeredWindowAttributes(hwnd, 0, BYTE(std::clamp(t, 0.0, 1.0) * 255), LWA_ALPHA);
  if (animation_ != 7) return;
  // Grows from (or shrinks to) the centre: the window is shown through a
  // centred rectangle, so its controls stay where they are.
  const double s = 0.3 + 0.7 * t;
  // For width 400 at t = 0 the scale is 0.3, so w is 120 and the rectangle spans x from 140 to
  // 260.
  const int w = int(width_ * s), h = int(height_ * s);
  // The system owns the region from here on, so it is not deleted.
  SetWindowRgn(hwnd, CreateRectRgn((width_ - w) / 2, (height_ - h) / 2, (width_ + w) / 2, (height_ + h) / 2), TRUE);
}

void FrameWindow::step_animation() {
  // A busy event loop slows the animation down rather than skipping it.
  const long long now = steady_ms();
  // A tick 500 ms late adds only 40, which moves progress by 0.2.
  animation_played_ += std::min<long long>(now - animation_tick_, max_step_ms);
  animation_tick_ = now;
  const double progress = std::min(1.0, double(animation_played_) / animation_ms);
  const double to = opening_ ? 1.0 : 0.0;
  apply_animation(animation_from_ + (to - animation_from_) * progress);
  if (progress < 1.0) return;
  KillTimer(hwnd, animation_timer);
  animating_ = false;
  // Lifts the shape set by animation 7. At the end of a closing the alpha is already 0, so the
  // full window does not flash up.
  SetWindowRgn(hwnd, nullptr, TRUE);
  if (opening_) {
    SetLayeredWindowAttributes(hwnd, 0, 255, LWA_ALPHA);
    opened();
  } else {
    // Deletes this object, so nothing may follow.
    finish();
  }
}

bool FrameWindow::ask_hook(Message message) {
  if (!hook) return false;
  // Stays false unless the hook returns true; with no hook the answer is false as well, and a
  // close goes ahead.
  bool handled = false;
  auto asked = hook;  // the hook may replace itself
  run_handler(id, [&] { handled = asked(id, message); });
  return handled;
}

void FrameWindow::request_close() {
  if (closing_) return;
  // A refusal leaves closing_ false, so the next attempt asks again.
  if (ask_hook(Message::close_requested)) return;
  closing_ = true;
  if (animations_enabled && IsWindowVisible(hwnd))
    animate(close_animation, false);
  else
    finish();
}

void FrameWindow::finish() {
  // The hook runs while the id can still be found; its answer is not used here.
  ask_hook(Message::destroyed);
  forget_window(id);
  // The owner takes input again before this window goes, so it is the one activated.
  if (find_window(owner_id_)) EnableWindow(owner_, TRUE);
  DestroyWindow(hwnd);  // deletes this
}

void FrameWindow::report_click(ControlId control) {
  ControlEntry* entry = find_control_entry(control);
  // Also covers Enter: a hidden or disabled default button does nothing.
  if (!click_handler || !entry || !IsWindowVisible(entry->hwnd) || !IsWindowEnabled(entry->hwnd)) return;
  // Copied now, since the entry may be gone once the handler has run.
  const ControlKind kind = entry->kind;
  auto handler = click_handler;  // the handler may close this window
  run_handler(id, [&] { handler(id, control, kind); });
}

// Without a default button neither key is handled. Anything but Escape presses the button, so
// callers must pass only Escape or Enter.
bool FrameWindow::key(UINT virtual_key) {
  if (!default_button) return false;
  if (virtual_key == VK_ESCAPE)
    request_close();
  else
    report_click(default_button);
  return true;
}

void FrameWindow::set_enabled(bool enabled) {
  EnableWindow(hwnd, enabled);
  // Each control's own flag is kept in its entry, so one that was disabled by itself stays so when
  // the window is enabled again.
  for (ControlId c : registered_controls(id))
    if (ControlEntry* entry = find_control_entry(c)) EnableWindow(entry->hwnd, enabled && entry->enabled);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

}  // namespace tk
