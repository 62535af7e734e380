// Message boxes, drawn as the launcher's other windows are, and the
// system's open-file dialog.
#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <algorithm>

#include "toolkit/button_sets.h"
#include "toolkit/driver_hooks.h"
#include "toolkit/win32/fonts.h"
#include "toolkit/win32/frame_window.h"
#include "toolkit/win32/registry.h"
#include "toolkit/win32/wide.h"

namespace tk {
namespace {

constexpr int line_height = 20;
constexpr int button_w = 80, button_h = 26, button_gap = 8;

// Splits at line feeds and drops a carriage return before them: "a\r\nb" gives "a" and "b". Empty
// text gives one empty line, and a trailing line feed adds one, because the loop also runs with
// start at the end of the text.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The width of the widest line in the labels' font.
int widest(const std::vector<std::string>& lines) {
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font_of({}));
  int most = 0;
  for (const std::string& line : lines) {
    const std::wstring w = wide(line);
    SIZE size{};
    GetTextExtentPoint32W(screen, w.c_str(), int(w.size()), &size);
    most = std::max(most, int(size.cx));
  }
  // The font belongs to font_of's map, so it is only taken out of the DC, not deleted.
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return most;
}

UINT beep_of(Icon icon) {
  switch (icon) {
    case Icon::error:
      return MB_ICONERROR;
    case Icon::question:
      return MB_ICONQUESTION;
    case Icon::warning:
      return MB_ICONWARNING;
    default:
      return MB_ICONINFORMATION;
  }
}

// Builds the box from an ordinary frame window, runs it until it closes and returns the answer.
// The click handler refers to locals here, so run_window must not return while the box can still
// report clicks.
Answer show_box(const MessageBoxSpec& request) {
  const std::vector<Answer> answers = button_answers(request.buttons);
  const std::vector<std::string> texts = box_button_texts(request);
  const std::vector<std::string> lines = lines_of(request.text);
  // The icon covers x from 20 to 52, so text beside it starts at 66.
  const int text_left = request.icon == Icon::none ? 20 : 66;
  // Two buttons need 216, so the lower bound is 360. std::clamp needs that bound to stay within
  // 720, which holds up to seven buttons (656).
  const int width = std::clamp(text_left + widest(lines) + 24,
                               std::max(360, int(answers.size()) * (button_w + button_gap) + 40), 720);
  // Three lines give 40 + 60 + 20 + 26 + 16 = 162.
  const int height = 40 + int(lines.size()) * line_height + 20 + button_h + 16;

  const WindowId box = create_window(request.owner, request.title, width, height);
  FrameWindow* frame = find_window(box);
  attach_frame(box, {}, rgb(120, 140, 160), title_caption | title_close);
  frame->icon = request.icon;
  for (size_t i = 0; i < lines.size(); ++i)
    add_label(box, {text_left, 40 + int(i) * line_height, width - text_left - 16, line_height}, lines[i]);

  // Stands unless a button is clicked, so the title's close button and Escape both return it.
  Answer answer = close_answer(request);
  std::vector<ControlId> buttons;
  // With width 360 and two buttons they start at 172 and 260; the last ends 20 short of the edge.
  int x = width - int(texts.size()) * (button_w + button_gap) - 12;
  for (const std::string& t : texts) {
    buttons.push_back(add_button(box, {x, height - button_h - 14, button_w, button_h}, t));
    x += button_w + button_gap;
  }
  const int chosen =
      request.default_button >= 1 && request.default_button <= int(buttons.size()) ? request.default_button : 1;
  // The requested number counts from 1, and one out of range means the first button. There must be
  // at least one text, or this index has no element.
  frame->default_button = buttons[size_t(chosen - 1)];
  set_click_handler(box, [&](WindowId, ControlId c, ControlKind) {
    const auto at = std::find(buttons.begin(), buttons.end(), c);
    if (at == buttons.end()) return;
    // Relies on answers and texts having the same order and length.
    answer = answers[size_t(at - buttons.begin())];
    close_window(box);
  });
  if (request.icon != Icon::none) MessageBeep(beep_of(request.icon));
  show_window(box, 0);
  if (ControlEntry* e = find_control_entry(frame->default_button)) SetFocus(e->hwnd);
  run_window(box);
  return answer;
}

// "desc|pattern|desc|pattern" to the dialog's pairs of texts ended by nulls.
std::wstring dialog_filter(const std::string& filter) {
  std::wstring pairs = wide(filter);
  std::replace(pairs.begin(), pairs.end(), L'|', L'\0');
  // The list must end with a double null. "Text|*.txt" becomes Text, null, *.txt and the closing
  // nulls.
  return pairs + std::wstring(2, L'\0');
}

}  // namespace

Answer message_box(const MessageBoxSpec& request) {
  return on_ui([&] {
    // A scripted answer is returned without opening any window.
    if (auto scripted = driver::scripted_answer(request)) return *scripted;
    return show_box(request);
  });
}

// Returns an empty string when the dialog is cancelled or fails.
std::string open_file_dialog(WindowId owner, const std::string& title, const std::string& filter) {
  return on_ui([&] {
    if (auto scripted = driver::scripted_file_dialog()) return *scripted;
    FrameWindow* w = find_window(owner);
    // The dialog keeps pointers into these strings, so they are named locals that outlive the
    // call.
    const std::wstring filters = dialog_filter(filter), caption = wide(title);
    // Being all nulls, the buffer also tells the dialog there is no initial file name.
    std::wstring path(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = w ? w->hwnd : nullptr;
    dialog.lpstrFilter = filters.c_str();
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = DWORD(path.size());
    dialog.lpstrTitle = caption.c_str();
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog)) return std::string();
    // Cuts the buffer down to the text before the first null.
    path.resize(wcslen(path.c_str()));
    return narrow(path);
  });
}

}  // namespace tk
