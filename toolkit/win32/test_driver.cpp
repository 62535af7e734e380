// The test driver's hands on Win32: clicks, picks, events and looks.
#include "toolkit/test_driver.h"

#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <gdiplus.h>

#include <vector>

#include "toolkit/win32/event_loop.h"
#include "toolkit/win32/fonts.h"
#include "toolkit/win32/frame_window.h"
#include "toolkit/win32/picture.h"
#include "toolkit/win32/registry.h"
#include "toolkit/win32/wide.h"

namespace tk::driver {

void click(ControlId control) {
  on_ui([&] {
    ControlEntry* e = find_control_entry(control);
    if (!e) return;
    HWND hwnd = e->hwnd;
    RECT r;
    GetClientRect(hwnd, &r);
    // The centre lies inside the client area, as a painted control demands of a release: 80 by 24
    // gives (40, 12).
    const LPARAM centre = MAKELPARAM(r.right / 2, r.bottom / 2);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    // Handling the press may run code that forgets the control, so the id is looked up again
    // before its window is used.
    if (find_control_entry(control)) SendMessageW(hwnd, WM_LBUTTONUP, 0, centre);
  });
}

void pick_item(ControlId drop_down, int index) {
  on_ui([&] {
    ControlEntry* e = find_control_of(drop_down, {ControlKind::drop_down});
    // Picks count from 1 and the list from 0: with three items, 1 to 3 are accepted and 3 selects
    // entry 2.
    if (!e || index < 1 || index > int(SendMessageW(e->hwnd, CB_GETCOUNT, 0, 0))) return;
    // CB_SETCURSEL notifies nobody, which is why the message after it is needed.
    SendMessageW(e->hwnd, CB_SETCURSEL, WPARAM(index - 1), 0);
    // As the list tells its window when the player picks.
    SendMessageW(GetParent(e->hwnd), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(e->hwnd));
  });
}

void process_events(int milliseconds) {
  // The condition never holds, which leaves the time limit to end the run.
  on_ui([&] { run_events([] { return false; }, milliseconds); });
}

std::vector<WindowId> open_windows() {
  return on_ui([] { return registered_windows(); });
}

std::vector<ControlId> controls(WindowId window) {
  return on_ui([&] { return registered_controls(window); });
}

ControlKind kind(ControlId control) {
  return on_ui([&] {
    ControlEntry* e = find_control_entry(control);
    // An unknown id reads as a label, so this cannot tell whether a control exists.
    return e ? e->kind : ControlKind::label;
  });
}

std::string font_family(ControlId control) {
  return on_ui([&] {
    ControlEntry* e = find_control_entry(control);
    if (!e) return std::string();
    HDC dc = GetDC(e->hwnd);
    // With the font selected, GetTextFaceW names the face GDI really chose, which may differ from
    // the one asked for. The old font goes back before the context is released.
    HGDIOBJ old = SelectObject(dc, font_of(e->style));
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    ReleaseDC(e->hwnd, dc);
    return narrow(face);
  });
}

int font_pixel_size(ControlId control) {
  return on_ui([&] {
    ControlEntry* e = find_control_entry(control);
    LOGFONTW font{};
    if (!e || !GetObjectW(font_of(e->style), sizeof font, &font)) return 0;
    // GDI gives a character height as a negative number and a cell height as a positive one; only
    // the size is returned, so -16 gives 16.
    return int(font.lfHeight < 0 ? -font.lfHeight : font.lfHeight);
  });
}

bool font_bold(ControlId control) {
  return on_ui([&] {
    ControlEntry* e = find_control_entry(control);
    LOGFONTW font{};
    return e && GetObjectW(font_of(e->style), sizeof font, &font) && font.lfWeight >= FW_BOLD;
  });
}

std::string link_target(ControlId link) {
  return on_ui([&] {
    ControlEntry* e = find_control_entry(link);
    if (!e) return std::string();
    // A web view keeps its page in `address`; link_target serves the links.
    return e->kind == ControlKind::web_view ? e->address : e->link_target;
  });
}

bool save_screenshot(WindowId window, const std::string& file) {
  return on_ui([&] {
    FrameWindow* w = find_window(window);
    CLSID png;
    if (!w || !picture_encoder(L"image/png", png)) return false;
    HBITMAP picture = w->picture();
    bool saved = false;
    {
      // The inner scope ends the GDI+ bitmap before DeleteObject, since the handle it was made
      // from must outlive it.
      Gdiplus::Bitmap bitmap(picture, nullptr);
      saved = bitmap.Save(wide(file).c_str(), &png, nullptr) == Gdiplus::Ok;
    }
    DeleteObject(picture);
    return saved;
  });
}

}  // namespace tk::driver
