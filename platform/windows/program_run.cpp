#include "platform/program_run.h"

#include "platform/windows/child_process.h"

namespace brisklet {

int run_program_logged(const std::vector<std::string>& argv, const Path& folder, const Path& log) {
  if (argv.empty()) return -1;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  // Appended to: each write lands at the end, whoever else writes the log.
  const HANDLE out = CreateFileW(log.c_str(), FILE_APPEND_DATA | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inherit, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return -1;
  const HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                                   0, nullptr);
  ChildStart how;
  how.folder = folder.c_str();
  how.flags = CREATE_NO_WINDOW;  // an installer's step shows no console
  how.input = input, how.output = out, how.errors = out, how.inherited = true;
  const HANDLE process = input != INVALID_HANDLE_VALUE ? start_child(argv, how) : nullptr;
  CloseHandle(out);
  if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
  if (!process) return -1;
  DWORD code = 0;
  const bool ended = WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return ended ? int(code) : -1;
}

}  // namespace brisklet
