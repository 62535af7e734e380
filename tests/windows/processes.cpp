#include "processes.h"

#include <windows.h>

namespace brisklet::test {
namespace {

std::wstring wide(const std::string& text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring out(size_t(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size);
  return out;
}

// One argument as the C runtime's parser reads it back: quoted, with the
// backslashes before a quote doubled.
std::wstring quoted(const std::wstring& argument) {
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

}  // namespace

StartedProgram start_program(const std::vector<std::string>& arguments) {
  std::wstring command_line;
  for (const std::string& argument : arguments) command_line += (command_line.empty() ? L"" : L" ") + quoted(wide(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(wide(arguments.at(0)).c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process))
    return -1;
  CloseHandle(process.hThread);
  return StartedProgram(process.hProcess);
}

int wait_for(StartedProgram program) {
  if (program == -1) return -1;
  const HANDLE process = HANDLE(program);
  DWORD code = 0;
  const bool ended = WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return ended ? int(code) : -1;
}

bool running_with_every_right() { return false; }

// Never called where no user has every right; the check runs here.
int as_ordinary_user(const std::function<int()>& check) { return check(); }

}  // namespace brisklet::test
