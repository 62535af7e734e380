// The system's open file dialog: a dialog of this thread whose folder view
// is a list view.
#include "tests/file_dialog_entries.h"

// clang-format off
#include <windows.h>  // first: commctrl.h needs its types
#include <commctrl.h>
// clang-format on

#include "toolkit/win32/wide.h"

namespace brisklet::test {
namespace {

// A failed call leaves the buffer empty, which matches no class. Names are cut at 63 characters,
// so only shorter ones can be compared.
bool has_class(HWND window, const wchar_t* name) {
  wchar_t found[64] = {};
  GetClassNameW(window, found, 64);
  return lstrcmpW(found, name) == 0;
}

// Looks only at the calling thread's windows, so it must run on the thread that opened the dialog.
// The first visible match ends the search; null means there was none.
HWND shown_dialog() {
  HWND dialog = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM found) {
        if (!IsWindowVisible(w) || !has_class(w, L"#32770")) return TRUE;
        *reinterpret_cast<HWND*>(found) = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&dialog));
  return dialog;
}

// EnumChildWindows also visits nested children, so the list view is found however deep it lies.
HWND folder_view(HWND dialog) {
  HWND view = nullptr;
  EnumChildWindows(
      dialog,
      [](HWND w, LPARAM found) {
        if (!has_class(w, WC_LISTVIEWW)) return TRUE;
        *reinterpret_cast<HWND*>(found) = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&view));
  return view;
}

}  // namespace

// On false, names keeps its old contents; an empty folder gives true and an empty list.
bool file_dialog_entries(std::vector<std::string>& names) {
  const HWND dialog = shown_dialog();
  const HWND view = dialog ? folder_view(dialog) : nullptr;
  if (!view) return false;
  names.clear();
  const int count = int(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    wchar_t text[MAX_PATH] = {};
    // Zeroed, so iSubItem is 0 and the text is the item's own label.
    LVITEMW item{};
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    SendMessageW(view, LVM_GETITEMTEXTW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
    names.push_back(tk::narrow(text));
  }
  return true;
}

void cancel_file_dialog() {
  // Posted, not sent: this returns before the dialog has closed, and its message loop must still
  // run.
  if (const HWND dialog = shown_dialog()) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace brisklet::test
