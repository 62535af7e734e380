#pragma once
// The one crossing between our UTF-8 text and the UTF-16 of the wide Win32
// functions (the ANSI ones would read the system's code page instead).
#include <windows.h>

#include <string>
#include <string_view>

namespace brisklet {

// Invalid UTF-8 becomes U+FFFD, as the system's converter does.
inline std::wstring wide(std::string_view text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring out(size_t(size > 0 ? size : 0), L'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size);
  return out;
}

inline std::string narrow(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size_t(size > 0 ? size : 0), '\0');
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

// A HANDLE as the seam carries it, and back.
inline HANDLE win_handle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
inline intptr_t seam_handle(HANDLE handle) {
  return handle ? reinterpret_cast<intptr_t>(handle) : intptr_t(-1);  // NtCreateFile leaves null on failure
}

}  // namespace brisklet
