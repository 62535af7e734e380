// Control operations of the toolkit contract, on native controls and the
// toolkit's own painted ones.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>

#include "toolkit/handler_guard.h"
#include "toolkit/posted_writes.h"
#include "toolkit/win32/control_events.h"
#include "toolkit/win32/fonts.h"
#include "toolkit/win32/frame_window.h"
#include "toolkit/win32/painted_control.h"
#include "toolkit/win32/picture.h"
#include "toolkit/win32/registry.h"
#include "toolkit/win32/web_view.h"
#include "toolkit/win32/wide.h"

namespace tk {
namespace {

// What a new control's window is made of.
struct NativeLook {
  const wchar_t* window_class;
  DWORD style = 0;
  DWORD ex_style = 0;
  std::string text;
};

// Group boxes lie lowest, in the window's background; labels and links
// above them, drawing their text over what lies beneath; every other control
// above those, so that no label covers it.
int layer_of(ControlKind kind) {
  if (kind == ControlKind::group_box) return 0;
  if (kind == ControlKind::label || kind == ControlKind::link) return 1;
  return 2;
}

// The sibling a new control goes just below, the top of its layer: the
// lowest of a higher layer; HWND_TOP where there is none.
HWND place_in_layer(HWND parent, HWND control, int layer) {
  HWND place = HWND_TOP;
  for (HWND s = GetWindow(parent, GW_CHILD); s; s = GetWindow(s, GW_HWNDNEXT)) {
    if (s == control) continue;
    const ControlEntry* e = find_control_entry(control_id_of(s));
    if ((e ? layer_of(e->kind) : 2) <= layer) break;
    place = s;
  }
  return place;
}

// Places a new control on its window and gives it an id.
ControlId add_control(WindowId window, Rect r, ControlEntry entry, const NativeLook& look) {
  return on_ui([&]() -> ControlId {
    FrameWindow* w = find_window(window);
    if (!w) return 0;
    HWND hwnd = CreateWindowExW(look.ex_style, look.window_class, wide(look.text).c_str(),
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | look.style, r.x, r.y, r.w, r.h, w->hwnd,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) return 0;
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_of(entry.style)), FALSE);
    SetWindowPos(hwnd, place_in_layer(w->hwnd, hwnd, layer_of(entry.kind)), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EnableWindow(hwnd, IsWindowEnabled(w->hwnd));
    entry.hwnd = hwnd;
    const ControlId id = register_control(window, std::move(entry));
    SetWindowLongPtrW(hwnd, GWLP_ID, id);
    return id;
  });
}

ControlEntry entry_of(ControlKind kind, const Style& style = {}, std::string text = {}) {
  ControlEntry e;
  e.kind = kind;
  e.style = style;
  e.text = std::move(text);
  return e;
}

bool painted(const ControlEntry& e) {
  return e.kind == ControlKind::label || e.kind == ControlKind::link || e.kind == ControlKind::image_toggle ||
         e.kind == ControlKind::web_view || e.kind == ControlKind::group_box;
}

// A write to a control: done at once on the UI thread, posted from a worker.
// `f` is copied: the worker may be gone when it runs.
template <typename F>
void write(ControlId id, Property property, F f) {
  auto apply = [id, f] {
    if (ControlEntry* e = find_control_entry(id)) f(*e);
  };
  if (on_ui_thread()) {
    apply_posted_writes();
    apply();
  } else {
    post_write(id, property, std::move(apply));
  }
}

// A read of a control on the UI thread; R{} for a control that is gone.
template <typename F>
auto read(ControlId id, F f) {
  return on_ui([&] {
    using R = decltype(f(std::declval<ControlEntry&>()));
    ControlEntry* e = find_control_entry(id);
    return e ? f(*e) : R{};
  });
}

std::string window_text(HWND hwnd) {
  std::wstring text(size_t(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(hwnd, text.data(), int(text.size()))));
  return narrow(text);
}

std::string drop_down_text(HWND hwnd, int index) {
  const LRESULT length = SendMessageW(hwnd, CB_GETLBTEXTLEN, WPARAM(index), 0);
  if (length == CB_ERR) return {};
  std::wstring text(size_t(length) + 1, L'\0');
  text.resize(size_t(SendMessageW(hwnd, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()))));
  return narrow(text);
}

int selected_row(HWND list) { return int(SendMessageW(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)) + 1; }

// Calls the control's change routine with the new index.
void report_change(ControlId id, int index) {
  ControlEntry* e = find_control_entry(id);
  if (!e || !e->on_change) return;
  auto handler = e->on_change;  // the routine may clear the list that holds it
  run_handler(e->window, [&] { handler(index); });
}

// Checks a radio button and clears the others of its group box. One of no
// group box stands alone: its window pairs it with the others.
void check_radio(ControlEntry& radio) {
  for (ControlId other : radio.group ? registered_controls(radio.window) : std::vector<ControlId>{}) {
    ControlEntry* o = find_control_entry(other);
    if (o && o->kind == ControlKind::radio_button && o->group == radio.group && o != &radio)
      SendMessageW(o->hwnd, BM_SETCHECK, BST_UNCHECKED, 0);
  }
  SendMessageW(radio.hwnd, BM_SETCHECK, BST_CHECKED, 0);
}

}  // namespace

void control_command(FrameWindow& window, HWND control, int code) {
  const ControlId id = control_id_of(control);
  ControlEntry* e = find_control_entry(id);
  if (!e) return;
  if (code == BN_CLICKED && e->kind == ControlKind::radio_button) check_radio(*e);
  if (code == BN_CLICKED) window.report_click(id);
  // Only the player's own choices reach the change routine: a set selection sends none.
  if (code == CBN_SELCHANGE && e->kind == ControlKind::drop_down)
    report_change(id, int(SendMessageW(control, CB_GETCURSEL, 0, 0)) + 1);
}

LRESULT control_notify(FrameWindow&, const NMHDR& notice) {
  const ControlId id = control_id_of(notice.hwndFrom);
  ControlEntry* e = find_control_of(id, {ControlKind::list_view});
  if (!e) return 0;
  if (notice.code == LVN_GETDISPINFOW) {
    // The list converts only the cells it draws.
    auto& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(notice)).item;
    if (!(item.mask & LVIF_TEXT) || item.cchTextMax <= 0) return 0;
    const auto row = size_t(item.iItem), column = size_t(item.iSubItem);
    const std::string text = row < e->rows.size() && column < e->rows[row].size() ? e->rows[row][column] : "";
    lstrcpynW(item.pszText, wide(text).c_str(), item.cchTextMax);
  } else if (notice.code == LVN_ITEMCHANGED) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(notice);
    if (change.iItem >= 0 && (change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED))
      report_change(id, change.iItem + 1);
  }
  return 0;
}

HBRUSH control_colour(FrameWindow& window, HDC dc, HWND control) {
  ControlEntry* e = find_control_entry(control_id_of(control));
  const Argb c = e ? e->style.color : 0;
  SetTextColor(dc, RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
  SetBkMode(dc, TRANSPARENT);
  // The window's picture, lined up with the control, shows through it.
  POINT at{0, 0};
  MapWindowPoints(control, window.hwnd, &at, 1);
  SetBrushOrgEx(dc, -at.x, -at.y, nullptr);
  return window.background_brush();
}

ControlId add_button(WindowId window, Rect r, const std::string& caption, const Style& style) {
  return add_control(window, r, entry_of(ControlKind::button, style),
                     {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, caption});
}

ControlId add_group_box(WindowId window, Rect r, const std::string& caption, const Style& style) {
  const ControlId id =
      add_control(window, r, entry_of(ControlKind::group_box, style, caption), {painted_control_class(), 0, 0, {}});
  on_ui([&] {
    if (ControlEntry* e = find_control_entry(id)) repaint_painted(*e);
  });
  return id;
}

namespace {

// A check box or radio button fills its whole window with the background,
// so its window is cut to its box and text: the rest of its place shows what
// lies beneath, a control beside it included, as on the other toolkit.
void fit_to_box_and_text(HWND button) {
  const std::wstring shown(wide(window_text(button)));
  HDC dc = GetDC(button);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(button, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, shown.c_str(), int(shown.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(button, dc);
  RECT place;
  GetClientRect(button, &place);
  // The box, the gap after it and the focus frame around the text.
  const int box = GetSystemMetrics(SM_CXMENUCHECK);
  const int width = std::min<int>(place.right, box + box / 2 + 4 + extent.cx);
  SetWindowRgn(button, CreateRectRgn(0, 0, width, place.bottom), TRUE);
}

ControlId add_box_button(WindowId window, Rect r, ControlEntry entry, DWORD style, const std::string& text) {
  const ControlId id = add_control(window, r, std::move(entry), {L"BUTTON", style, 0, text});
  on_ui([&] {
    if (ControlEntry* e = find_control_entry(id)) fit_to_box_and_text(e->hwnd);
  });
  return id;
}

}  // namespace

ControlId add_check_box(WindowId window, Rect r, const std::string& text, const Style& style) {
  return add_box_button(window, r, entry_of(ControlKind::check_box, style), BS_AUTOCHECKBOX, text);
}

ControlId add_radio_button(WindowId window, Rect r, const std::string& text, ControlId group, const Style& style) {
  ControlEntry e = entry_of(ControlKind::radio_button, style);
  e.group = group;
  return add_box_button(window, r, std::move(e), BS_RADIOBUTTON, text);
}

ControlId add_image_toggle(WindowId window, Rect r, const Picture& picture) {
  ControlEntry e = entry_of(ControlKind::image_toggle);
  e.picture = decode_picture(picture);
  return add_control(window, r, std::move(e), {painted_control_class(), 0, 0, {}});
}

ControlId add_label(WindowId window, Rect r, const std::string& text, const Style& style, Align align, Effect effect) {
  ControlEntry e = entry_of(ControlKind::label, style, text);
  e.align = align;
  e.effect = effect;
  return add_control(window, r, std::move(e), {painted_control_class(), 0, 0, {}});
}

ControlId add_link(WindowId window, Rect r, const std::string& text, const std::string& target, const Style& style) {
  ControlEntry e = entry_of(ControlKind::link, style, text);
  e.link_target = target;
  return add_control(window, r, std::move(e), {painted_control_class(), 0, 0, {}});
}

void set_link_target(ControlId link, const std::string& target) {
  write(link, Property::link_target, [target](ControlEntry& e) {
    if (e.kind == ControlKind::link) e.link_target = target;
  });
}

ControlId add_edit(WindowId window, Rect r, const std::string& text, bool masked, const Style& style) {
  const DWORD look = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER | (masked ? ES_PASSWORD : 0);
  return add_control(window, r, entry_of(ControlKind::edit, style), {L"EDIT", look, 0, text});
}

namespace {

// The closed box of a drop-down is its selection field and the borders
// around it; it takes its font's height unless the field is made taller.
int closed_height(HWND drop_down) {
  RECT closed;
  GetWindowRect(drop_down, &closed);
  return int(closed.bottom - closed.top);
}

void fit_closed_height(HWND drop_down, int height) {
  // The borders' share measured with a field height of our own setting: the
  // one read back need not be what was set (Wine's adds its padding).
  const int field = int(SendMessageW(drop_down, CB_GETITEMHEIGHT, WPARAM(-1), 0));
  SendMessageW(drop_down, CB_SETITEMHEIGHT, WPARAM(-1), LPARAM(field));
  const int borders = closed_height(drop_down) - field;
  SendMessageW(drop_down, CB_SETITEMHEIGHT, WPARAM(-1), LPARAM(height - borders));
}

}  // namespace

ControlId add_drop_down(WindowId window, Rect r, const Style& style) {
  // The window's height is the open list's; the closed box stands as laid out.
  const ControlId id = add_control(window, {r.x, r.y, r.w, r.h + 200}, entry_of(ControlKind::drop_down, style),
                                   {L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, {}});
  on_ui([&] {
    if (ControlEntry* e = find_control_entry(id)) fit_closed_height(e->hwnd, r.h);
  });
  return id;
}

ControlId add_progress_bar(WindowId window, Rect r, int minimum, int maximum) {
  const ControlId id = add_control(window, r, entry_of(ControlKind::progress_bar), {PROGRESS_CLASSW, 0, 0, {}});
  set_range(id, minimum, maximum);
  return id;
}

ControlId add_list_view(WindowId window, Rect r, const std::vector<Column>& columns, const Style& style) {
  ControlEntry e = entry_of(ControlKind::list_view, style);
  e.columns = int(columns.size());
  // Virtual: the list asks for the cells it draws, so ten thousand rows cost a screenful.
  const DWORD look = LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;
  const ControlId id = add_control(window, r, std::move(e), {WC_LISTVIEWW, look, 0, {}});
  on_ui([&] {
    ControlEntry* list = find_control_entry(id);
    if (!list) return;
    SendMessageW(list->hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    for (size_t i = 0; i < columns.size(); ++i) {
      std::wstring title = wide(columns[i].title);
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      column.cx = columns[i].width;
      column.pszText = title.data();
      SendMessageW(list->hwnd, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
  });
  return id;
}

ControlId add_web_view(WindowId window, Rect r, const std::string& address) {
  // Painted, for the notice shown where no browser control can be made.
  const ControlId id =
      add_control(window, r, entry_of(ControlKind::web_view), {painted_control_class(), WS_CLIPCHILDREN, 0, {}});
  on_ui([&] {
    if (ControlEntry* e = find_control_of(id, {ControlKind::web_view})) open_web_view(*e, address);
  });
  return id;
}

void navigate(ControlId web_view, const std::string& address) {
  write(web_view, Property::ordered, [address](ControlEntry& e) {
    if (e.kind == ControlKind::web_view) show_in_web_view(e, address);
  });
}

void set_enabled(ControlId c, bool enabled) {
  write(c, Property::enabled, [enabled](ControlEntry& e) {
    e.enabled = enabled;
    FrameWindow* w = find_window(e.window);
    EnableWindow(e.hwnd, enabled && w && IsWindowEnabled(w->hwnd));
  });
}

bool is_enabled(ControlId c) {
  return read(c, [](ControlEntry& e) { return IsWindowEnabled(e.hwnd) != FALSE; });
}

void set_visible(ControlId c, bool visible) {
  write(c, Property::visible, [visible](ControlEntry& e) {
    ShowWindow(e.hwnd, visible ? SW_SHOWNA : SW_HIDE);
    if (painted(e)) repaint_painted(e);
  });
}

bool is_visible(ControlId c) {
  return read(c, [](ControlEntry& e) { return IsWindowVisible(e.hwnd) != FALSE; });
}

void redraw(ControlId c) {
  write(c, Property::redraw, [](ControlEntry& e) { InvalidateRect(e.hwnd, nullptr, TRUE); });
}

Rect geometry(ControlId c) {
  return read(c, [](ControlEntry& e) {
    RECT r;
    GetWindowRect(e.hwnd, &r);
    MapWindowPoints(nullptr, GetParent(e.hwnd), reinterpret_cast<POINT*>(&r), 2);
    return Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
  });
}

std::string text(ControlId c) {
  return read(c, [](ControlEntry& e) -> std::string {
    if (painted(e)) return e.text;
    if (e.kind == ControlKind::drop_down) return drop_down_text(e.hwnd, int(SendMessageW(e.hwnd, CB_GETCURSEL, 0, 0)));
    if (e.kind == ControlKind::list_view || e.kind == ControlKind::progress_bar) return {};
    return window_text(e.hwnd);
  });
}

void set_text(ControlId c, const std::string& value) {
  write(c, Property::text, [value](ControlEntry& e) {
    if (e.kind == ControlKind::label || e.kind == ControlKind::link || e.kind == ControlKind::group_box) {
      if (e.text == value) return;
      e.text = value;
      repaint_painted(e);  // its window paints at most once a screen frame
    } else if (!painted(e) && e.kind != ControlKind::drop_down && e.kind != ControlKind::list_view) {
      SetWindowTextW(e.hwnd, wide(value).c_str());
      if (e.kind == ControlKind::check_box || e.kind == ControlKind::radio_button) fit_to_box_and_text(e.hwnd);
    }
  });
}

bool is_checked(ControlId c) {
  return read(c, [](ControlEntry& e) {
    if (e.kind == ControlKind::image_toggle) return e.checked;
    return (e.kind == ControlKind::check_box || e.kind == ControlKind::radio_button) &&
           SendMessageW(e.hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
  });
}

void set_checked(ControlId c, bool checked) {
  write(c, Property::checked, [checked](ControlEntry& e) {
    if (e.kind == ControlKind::image_toggle) {
      e.checked = checked;
      InvalidateRect(e.hwnd, nullptr, FALSE);
    } else if (e.kind == ControlKind::radio_button && checked) {
      check_radio(e);
    } else if (e.kind == ControlKind::check_box || e.kind == ControlKind::radio_button) {
      SendMessageW(e.hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  });
}

void add_item(ControlId c, const std::string& item) {
  write(c, Property::ordered, [item](ControlEntry& e) {
    // Adding selects nothing until told to.
    if (e.kind == ControlKind::drop_down)
      SendMessageW(e.hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(item).c_str()));
  });
}

void clear_items(ControlId c) {
  write(c, Property::ordered, [](ControlEntry& e) {
    if (e.kind == ControlKind::drop_down) {
      SendMessageW(e.hwnd, CB_RESETCONTENT, 0, 0);
    } else if (e.kind == ControlKind::list_view) {
      e.rows.clear();
      SendMessageW(e.hwnd, LVM_SETITEMCOUNT, 0, 0);
    }
  });
}

int item_count(ControlId c) {
  return read(c, [](ControlEntry& e) {
    if (e.kind == ControlKind::drop_down) return int(SendMessageW(e.hwnd, CB_GETCOUNT, 0, 0));
    if (e.kind == ControlKind::list_view) return int(e.rows.size());
    return 0;
  });
}

std::string item_text(ControlId c, int index) {
  return read(c, [index](ControlEntry& e) {
    return e.kind == ControlKind::drop_down ? drop_down_text(e.hwnd, index - 1) : std::string();
  });
}

int selected_index(ControlId c) {
  return read(c, [](ControlEntry& e) {
    if (e.kind == ControlKind::drop_down) return int(SendMessageW(e.hwnd, CB_GETCURSEL, 0, 0)) + 1;
    if (e.kind == ControlKind::list_view) return selected_row(e.hwnd);
    return 0;
  });
}

void set_selected_index(ControlId c, int index) {
  write(c, Property::ordered, [index](ControlEntry& e) {
    if (e.kind == ControlKind::drop_down) {
      const int count = int(SendMessageW(e.hwnd, CB_GETCOUNT, 0, 0));
      SendMessageW(e.hwnd, CB_SETCURSEL, index >= 1 && index <= count ? WPARAM(index - 1) : WPARAM(-1), 0);
    } else if (e.kind == ControlKind::list_view) {
      const bool inside = index >= 1 && index <= int(e.rows.size());
      LVITEMW state{};
      state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessageW(e.hwnd, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&state));  // none selected
      if (!inside) return;
      state.state = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessageW(e.hwnd, LVM_SETITEMSTATE, WPARAM(index - 1), reinterpret_cast<LPARAM>(&state));
      SendMessageW(e.hwnd, LVM_ENSUREVISIBLE, WPARAM(index - 1), FALSE);
    }
  });
}

void set_change_handler(ControlId c, std::function<void(int)> handler) {
  on_ui([&] {
    if (ControlEntry* e = find_control_entry(c)) e->on_change = std::move(handler);
  });
}

void set_range(ControlId c, int minimum, int maximum) {
  write(c, Property::ordered, [minimum, maximum](ControlEntry& e) {
    if (e.kind == ControlKind::progress_bar) SendMessageW(e.hwnd, PBM_SETRANGE32, WPARAM(minimum), LPARAM(maximum));
  });
}

void set_position(ControlId c, int value) {
  write(c, Property::position, [value](ControlEntry& e) {
    if (e.kind == ControlKind::progress_bar) SendMessageW(e.hwnd, PBM_SETPOS, WPARAM(value), 0);
  });
}

int position(ControlId c) {
  return read(c, [](ControlEntry& e) {
    return e.kind == ControlKind::progress_bar ? int(SendMessageW(e.hwnd, PBM_GETPOS, 0, 0)) : 0;
  });
}

void set_busy(ControlId c, bool busy) {
  write(c, Property::ordered, [busy](ControlEntry& e) {
    if (e.kind != ControlKind::progress_bar) return;
    // The marquee runs without a known end; the range stays for when it stops.
    const LONG_PTR style = GetWindowLongPtrW(e.hwnd, GWL_STYLE);
    SetWindowLongPtrW(e.hwnd, GWL_STYLE, busy ? style | PBS_MARQUEE : style & ~LONG_PTR(PBS_MARQUEE));
    SendMessageW(e.hwnd, PBM_SETMARQUEE, busy, 30);
  });
}

int add_row(ControlId c, const std::vector<std::string>& cells) { return add_rows(c, {cells}); }

int add_rows(ControlId c, std::vector<std::vector<std::string>> rows) {
  return read(c, [&](ControlEntry& e) {
    if (e.kind != ControlKind::list_view) return 0;
    e.rows.insert(e.rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    SendMessageW(e.hwnd, LVM_SETITEMCOUNT, e.rows.size(), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    InvalidateRect(e.hwnd, nullptr, FALSE);
    return int(e.rows.size());
  });
}

std::string cell(ControlId c, int row, int column) {
  return read(c, [row, column](ControlEntry& e) -> std::string {
    if (e.kind != ControlKind::list_view || row < 1 || row > int(e.rows.size())) return {};
    const auto& cells = e.rows[size_t(row - 1)];
    return column >= 1 && column <= int(cells.size()) ? cells[size_t(column - 1)] : std::string();
  });
}

void set_cell(ControlId c, int row, int column, const std::string& value) {
  write(c, Property::ordered, [row, column, value](ControlEntry& e) {
    if (e.kind != ControlKind::list_view || row < 1 || row > int(e.rows.size()) || column < 1 || column > e.columns)
      return;
    auto& cells = e.rows[size_t(row - 1)];
    if (int(cells.size()) < column) cells.resize(size_t(column));
    cells[size_t(column - 1)] = value;
    SendMessageW(e.hwnd, LVM_REDRAWITEMS, WPARAM(row - 1), LPARAM(row - 1));
  });
}

}  // namespace tk
