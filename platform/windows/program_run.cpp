#include "platform/program_run.h"

#include "platform/windows/child_process.h"

namespace brisklet {

// Windows has no signals: a program that was ended from outside reports
// the exit code it was given.
int run_program_logged(const std::vector<std::string>& argv, const Path& folder, const Path& log) {
  if (argv.empty()) return -1;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  // Appending only: every write lands at the end, whoever else writes the log.
  const HANDLE out = CreateFileW(log.c_str(), FILE_APPEND_DATA | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inherit, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return -1;
  const HANDLE input =
      CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  const std::wstring working = folder.wstring();
  ChildStart how;
  how.folder = working.c_str();
  how.flags = CREATE_NO_WINDOW;
  how.input = input, how.output = out, how.errors = out, how.inherited = true;
  const HANDLE process = input != INVALID_HANDLE_VALUE ? start_child(argv, how) : nullptr;
  if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
  CloseHandle(out);
  if (!process) return -1;
  DWORD code = 0;
  const bool ended = WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return ended ? int(code) : -1;
}

}  // namespace brisklet
