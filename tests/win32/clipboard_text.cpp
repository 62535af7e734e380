// The clipboard's text on Win32, read as UTF-16 and given as UTF-8.
#include "tests/clipboard_text.h"

#include <windows.h>

namespace brisklet::test {
namespace {

std::string utf8(const wchar_t* text) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size_t(bytes > 0 ? bytes : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), bytes, nullptr, nullptr);
  out.pop_back();  // the terminating zero
  return out;
}

}  // namespace

std::string clipboard_text() {
  if (!OpenClipboard(nullptr)) return {};
  std::string text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT))
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = utf8(wide);
      GlobalUnlock(data);
    }
  CloseClipboard();
  return text;
}

}  // namespace brisklet::test
