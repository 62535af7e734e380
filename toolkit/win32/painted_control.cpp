/*
 * Paints labels, links, image toggles and the web view's notice, and handles their mouse input,
 * through one window procedure that finds a control's state in the registry by the id on its
 * window. Painting builds up the frame's background, the label and link texts lying beneath, and
 * then the control itself, because a label has no background of its own. Group boxes are rendered
 * into the frame's background by draw_group_boxes, so a change to one goes through
 * background_changed. Mouse messages store hover and checked state in the entry first, and the
 * next paint reads it from there.
 */
#include "toolkit/win32/painted_control.h"

#include <windowsx.h>
// After windows.h, which they need.
#include <gdiplus.h>
#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "toolkit/win32/event_loop.h"
#include "toolkit/win32/fonts.h"
#include "toolkit/win32/frame_window.h"
#include "toolkit/win32/wide.h"

namespace tk {
namespace {

// Disabled text is grey whatever the style says. A style colour of 0 counts as unset and gives
// black. The top byte of other values is dropped, so 0x80FF0000 still comes out as opaque red.
Gdiplus::Color text_colour(const ControlEntry& e, bool enabled) {
  if (!enabled) return Gdiplus::Color(255, 128, 128, 128);
  const Argb c = e.style.color ? e.style.color : rgb(0, 0, 0);
  return Gdiplus::Color(255, BYTE(c >> 16), BYTE(c >> 8), BYTE(c));
}

// Lays the text out in a box at the origin of `g`, so a caller drawing elsewhere moves the origin
// first, as draw_at does. Plain text uses DrawString; an effect needs the glyphs as a path, which
// can be stroked and then filled.
void draw_text(Gdiplus::Graphics& g, const ControlEntry& e, bool enabled, int width, int height) {
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
  const std::wstring shown = wide(e.text);
  Gdiplus::FontFamily family(installed_face(e.style.font).c_str());
  int style = e.style.bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular;
  if (e.kind == ControlKind::link && e.hovered) style |= Gdiplus::FontStyleUnderline;
  const Gdiplus::REAL size = Gdiplus::REAL(e.style.size > 0 ? e.style.size : 12);
  Gdiplus::StringFormat format;
  const bool centred = e.align == Align::centre || e.kind == ControlKind::web_view;
  format.SetAlignment(centred                   ? Gdiplus::StringAlignmentCenter
                      : e.align == Align::right ? Gdiplus::StringAlignmentFar
                                                : Gdiplus::StringAlignmentNear);
  format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
  // Labels and links stay on one line and end in an ellipsis when too long; the web view's notice
  // may wrap inside its box.
  if (e.kind != ControlKind::web_view) format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
  const Gdiplus::RectF box(0, 0, Gdiplus::REAL(width), Gdiplus::REAL(height));
  Gdiplus::SolidBrush ink(text_colour(e, enabled));
  if (e.effect == Effect::none) {
    Gdiplus::Font font(&family, size, style, Gdiplus::UnitPixel);
    g.DrawString(shown.c_str(), int(shown.size()), &font, box, &format, &ink);
    return;
  }
  // Halo and outline: the glyphs' path stroked in white under the text.
  Gdiplus::GraphicsPath path;
  path.AddString(shown.c_str(), int(shown.size()), &family, style, size, box, &format);
  auto stroke = [&](Gdiplus::Color colour, Gdiplus::REAL pen_width) {
    Gdiplus::Pen pen(colour, pen_width);
    pen.SetLineJoin(Gdiplus::LineJoinRound);
    g.DrawPath(&pen, &path);
  };
  // Widest stroke first: a pen reaches half its width from the edge, so up to 1.5 pixels out all
  // three layers overlap, and between 2.5 and 3.5 only one remains. The halo therefore fades
  // outwards.
  if (e.effect == Effect::halo)
    for (Gdiplus::REAL w : {7.0f, 5.0f, 3.0f}) stroke(Gdiplus::Color(70, 255, 255, 255), w);
  else
    stroke(Gdiplus::Color(230, 255, 255, 255), 2.5f);
  // Filled last, so the ink covers the inner half of the strokes and the letters keep their full
  // weight.
  g.FillPath(&ink, &path);
}

// An image toggle: its picture; its on state shown by a bright rim.
void draw_toggle(Gdiplus::Graphics& g, const ControlEntry& e, int width, int height) {
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  if (e.picture) g.DrawImage(e.picture.get(), 0, 0, width, height);
  if (e.checked) {
    Gdiplus::Pen rim(Gdiplus::Color(255, 255, 220, 80), 3);
    // The pen is centred on its line, so an inset of half its width keeps the rim inside the
    // control: at width 40 the line runs from 1.5 to 38.5 and the ink from 0 to 40.
    g.DrawRectangle(&rim, 1.5f, 1.5f, width - 3.0f, height - 3.0f);
  } else {
    // The off state is a black veil over the picture, thinner under the mouse (alpha 30 against
    // 70).
    Gdiplus::SolidBrush shade(Gdiplus::Color(e.hovered ? 30 : 70, 0, 0, 0));
    g.FillRectangle(&shade, 0, 0, width, height);
  }
}

// A group box: a rounded frame line with its caption set into the top edge.
void draw_group(Gdiplus::Graphics& g, const ControlEntry& e, int width, int height) {
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
  const std::wstring caption = wide(e.text);
  Gdiplus::FontFamily family(installed_face(e.style.font).c_str());
  Gdiplus::Font font(&family, Gdiplus::REAL(e.style.size > 0 ? e.style.size : 12),
                     e.style.bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
  Gdiplus::RectF extent;
  g.MeasureString(caption.c_str(), int(caption.size()), &font, Gdiplus::PointF(0, 0), &extent);
  // The top edge runs through the middle of the caption: a caption 20 pixels high puts it at y =
  // 10.
  const Gdiplus::REAL top = extent.Height / 2, r = 4;
  Gdiplus::GraphicsPath outline;
  // Four quarter circles, clockwise from the top left. GDI+ joins each arc to the one before with
  // a straight line, and CloseFigure adds the left side.
  outline.AddArc(0.5f, top, 2 * r, 2 * r, 180, 90);
  outline.AddArc(width - 1.5f - 2 * r, top, 2 * r, 2 * r, 270, 90);
  outline.AddArc(width - 1.5f - 2 * r, height - 1.5f - 2 * r, 2 * r, 2 * r, 0, 90);
  outline.AddArc(0.5f, height - 1.5f - 2 * r, 2 * r, 2 * r, 90, 90);
  outline.CloseFigure();
  // Restored before the caption is drawn, which would otherwise be cut away by the very gap made
  // for it.
  const Gdiplus::GraphicsState unclipped = g.Save();
  // The caption interrupts the line.
  if (!caption.empty()) g.SetClip(Gdiplus::RectF(8, 0, extent.Width + 6, extent.Height), Gdiplus::CombineModeExclude);
  Gdiplus::Pen line(Gdiplus::Color(200, 90, 120, 150), 1);
  g.DrawPath(&line, &outline);
  g.Restore(unclipped);
  Gdiplus::SolidBrush ink(text_colour(e, true));
  g.DrawString(caption.c_str(), int(caption.size()), &font, Gdiplus::PointF(11, 0), &ink);
}

// Reads the control's own visible style; IsWindowVisible would also say no while a parent is
// hidden.
bool shown(HWND hwnd) { return (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

// The control's place in the coordinates of `other`, a window of the same parent.
RECT rect_in(HWND control, HWND other) {
  RECT r;
  GetWindowRect(control, &r);
  // A null source window means screen coordinates, and the count of 2 maps both corners of the
  // rectangle.
  MapWindowPoints(nullptr, other, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Runs `draw(width, height)` with the origin of `g` at the place's top left, clipped to the place.
template <typename Draw>
void draw_at(Gdiplus::Graphics& g, const RECT& place, Draw draw) {
  // The move comes before the clip because SetClip takes its rectangle in the moved coordinates.
  // Restore undoes both, so calls can follow each other on one `g`.
  const Gdiplus::GraphicsState state = g.Save();
  g.TranslateTransform(Gdiplus::REAL(place.left), Gdiplus::REAL(place.top));
  g.SetClip(Gdiplus::Rect(0, 0, place.right - place.left, place.bottom - place.top), Gdiplus::CombineModeIntersect);
  draw(place.right - place.left, place.bottom - place.top);
  g.Restore(state);
}

// The text of the labels and links beneath `hwnd` that it overlaps, from
// the lowest up: a label is transparent, as on the other toolkit.
void draw_texts_beneath(Gdiplus::Graphics& g, HWND hwnd) {
  std::vector<HWND> beneath;
  // GW_HWNDNEXT steps down the z-order, so the list runs from the nearest window to the deepest
  // and is read backwards below.
  for (HWND s = GetWindow(hwnd, GW_HWNDNEXT); s; s = GetWindow(s, GW_HWNDNEXT)) beneath.push_back(s);
  RECT own;
  GetClientRect(hwnd, &own);
  for (auto s = beneath.rbegin(); s != beneath.rend(); ++s) {
    const ControlEntry* e = find_control_of(control_id_of(*s), {ControlKind::label, ControlKind::link});
    const RECT place = rect_in(*s, hwnd);
    RECT overlap;
    if (!e || !shown(*s) || !IntersectRect(&overlap, &own, &place)) continue;
    // The place may start at negative coordinates: a label at (10, 10) under a control at (30, 15)
    // is drawn from (-20, -5), and only the shared part lands in the control.
    draw_at(g, place, [&](int width, int height) { draw_text(g, *e, IsWindowEnabled(*s), width, height); });
  }
}

// Drawn into a picture of its own over the part of the window beneath it,
// then put on the screen at once, so it never flickers.
void draw(HWND hwnd, HDC dc) {
  // Serves both WM_PAINT and WM_PRINTCLIENT. A window whose id is not in the registry, or whose
  // frame has been forgotten, draws nothing.
  ControlEntry* e = find_control_entry(control_id_of(hwnd));
  FrameWindow* frame = e ? find_window(e->window) : nullptr;
  if (!frame) return;
  RECT r;
  GetClientRect(hwnd, &r);
  POINT at{0, 0};
  // The control's top left in the frame's client area tells the frame which piece of its
  // background belongs at (0, 0) of the buffer.
  MapWindowPoints(hwnd, frame->hwnd, &at, 1);
  // GDI+ makes no bitmap with a side of 0, so an empty control still gets one pixel.
  Gdiplus::Bitmap buffer(std::max<int>(r.right, 1), std::max<int>(r.bottom, 1), PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(&buffer);
    // The window's background holds the group boxes.
    frame->draw_beneath_controls(g, at);
    if (e->kind == ControlKind::image_toggle) {
      draw_toggle(g, *e, r.right, r.bottom);
    } else if (e->kind != ControlKind::group_box) {
      draw_texts_beneath(g, hwnd);
      draw_text(g, *e, IsWindowEnabled(hwnd), r.right, r.bottom);
    }
  }
  Gdiplus::Graphics(dc).DrawImage(&buffer, 0, 0);
}

// The toggle flips before the click is reported, so code run by the report finds the new state in
// the entry. The entry is not touched after report_click, so it need not outlive that call.
void clicked(HWND hwnd) {
  const ControlId id = control_id_of(hwnd);
  ControlEntry* e = find_control_entry(id);
  if (!e || !IsWindowEnabled(hwnd)) return;
  if (e->kind == ControlKind::link) open_in_browser(e->link_target);
  if (e->kind == ControlKind::image_toggle) {
    e->checked = !e->checked;
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  if (FrameWindow* frame = find_window(e->window)) frame->report_click(id);
}

void set_hovered(HWND hwnd, bool hovered) {
  ControlEntry* e = find_control_entry(control_id_of(hwnd));
  // WM_MOUSEMOVE arrives again and again; only a real change goes on to ask for tracking and
  // repaint.
  if (!e || e->hovered == hovered) return;
  e->hovered = hovered;
  if (hovered) {
    // Windows sends WM_MOUSELEAVE only on request, and one request covers one leave, so each new
    // hover asks again.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
    TrackMouseEvent(&track);
  }
  if (e->kind == ControlKind::link || e->kind == ControlKind::image_toggle) repaint_painted(*e);
}

LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      draw(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      draw(hwnd, reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_ERASEBKGND:
      // Claims the background is erased, since draw covers the whole area; a separate erase would
      // flash before it.
      return 1;
    case WM_NCHITTEST: {
      // A group box takes no clicks: the window beneath it moves, as elsewhere off the controls.
      ControlEntry* e = find_control_entry(control_id_of(hwnd));
      if (e && e->kind == ControlKind::group_box) return HTTRANSPARENT;
      break;
    }
    case WM_ENABLE:
      // The enabled state is read while painting, and labels over this one show its text too, so
      // more than its own window may need a repaint.
      if (ControlEntry* e = find_control_entry(control_id_of(hwnd))) repaint_painted(*e);
      return 0;
    case WM_LBUTTONDOWN:
      // Capture brings the release here even when the pointer has left the control.
      SetCapture(hwnd);
      return 0;
    case WM_LBUTTONUP: {
      // Press and release on the same control make one click.
      const bool pressed = GetCapture() == hwnd;
      ReleaseCapture();
      RECT r;
      GetClientRect(hwnd, &r);
      // Under capture the release can lie outside the client area, left of or above it with
      // negative coordinates, and then it is no click.
      if (pressed && PtInRect(&r, {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)})) clicked(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      set_hovered(hwnd, true);
      return 0;
    case WM_MOUSELEAVE:
      set_hovered(hwnd, false);
      return 0;
    case WM_SETCURSOR: {
      ControlEntry* e = find_control_entry(control_id_of(hwnd));
      const bool hand = e && (e->kind == ControlKind::link || e->kind == ControlKind::image_toggle);
      SetCursor(LoadCursorW(nullptr, hand ? IDC_HAND : IDC_ARROW));
      // TRUE ends the cursor handling here, so the default procedure does not set another one.
      return TRUE;
    }
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

const wchar_t* painted_control_class() { return window_class(L"BriskletPainted", procedure); }

void draw_group_boxes(Gdiplus::Graphics& g, WindowId window, POINT origin) {
  for (ControlId id : registered_controls(window)) {
    const ControlEntry* e = find_control_of(id, {ControlKind::group_box});
    if (!e || !shown(e->hwnd)) continue;
    RECT place = rect_in(e->hwnd, GetParent(e->hwnd));
    // From the parent's coordinates to those of `g`: with `origin` at (20, 30), a box at (50, 40)
    // is drawn at (30, 10).
    OffsetRect(&place, -origin.x, -origin.y);
    draw_at(g, place, [&](int width, int height) { draw_group(g, *e, width, height); });
  }
}

void repaint_painted(const ControlEntry& e) {
  if (e.kind == ControlKind::group_box) {
    if (FrameWindow* frame = find_window(e.window)) frame->background_changed();
    return;
  }
  InvalidateRect(e.hwnd, nullptr, FALSE);
  // Only labels and links have their text drawn by draw_texts_beneath; for other kinds the
  // control's own window is enough.
  if (e.kind != ControlKind::label && e.kind != ControlKind::link) return;
  // The labels over it draw its text too.
  const RECT own = rect_in(e.hwnd, GetParent(e.hwnd));
  for (ControlId id : registered_controls(e.window)) {
    const ControlEntry* other = find_control_of(id, {ControlKind::label, ControlKind::link});
    RECT overlap;
    if (!other || other == &e) continue;
    const RECT place = rect_in(other->hwnd, GetParent(other->hwnd));
    // Stacking order is not checked, so an overlapping label that lies beneath is redrawn as well.
    // One pass suffices, because a label draws the texts beneath it straight from their entries,
    // not from their windows.
    if (IntersectRect(&overlap, &own, &place)) InvalidateRect(other->hwnd, nullptr, FALSE);
  }
}

ControlId control_id_of(HWND control) { return ControlId(GetWindowLongPtrW(control, GWLP_ID)); }

void open_in_browser(const std::string& address) {
  if (!address.empty()) ShellExecuteW(nullptr, L"open", wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace tk
