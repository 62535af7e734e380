#include "environment.h"

#include <windows.h>

#include <cstdlib>

namespace brisklet::test {
namespace {

std::wstring wide(const std::string& text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring out(size_t(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size);
  return out;
}

}  // namespace

// The C library's copy and the system's both change, so getenv and
// GetEnvironmentVariableW read the same.
void set_environment(const std::string& name, const std::string& value) {
  _wputenv_s(wide(name).c_str(), wide(value).c_str());
}
void unset_environment(const std::string& name) { _wputenv_s(wide(name).c_str(), L""); }

}  // namespace brisklet::test
