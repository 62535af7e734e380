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

// Starts the program with the creation flags; the process's handles, or
// none when it could not start.
PROCESS_INFORMATION started(const std::vector<std::string>& arguments, DWORD flags) {
  std::wstring command_line;
  for (const std::string& argument : arguments) command_line += (command_line.empty() ? L"" : L" ") + quoted(wide(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(wide(arguments.at(0)).c_str(), command_line.data(), nullptr, nullptr, FALSE, flags, nullptr,
                      nullptr, &startup, &process))
    return PROCESS_INFORMATION{};
  return process;
}

// Waits until the job that posts to `port` has no process left.
bool wait_for_empty_job(HANDLE port) {
  DWORD message = 0;
  ULONG_PTR key = 0;
  OVERLAPPED* data = nullptr;
  while (message != JOB_OBJECT_MSG_ACTIVE_PROCESS_ZERO)
    if (!GetQueuedCompletionStatus(port, &message, &key, &data, INFINITE)) return false;
  return true;
}

}  // namespace

StartedProgram start_program(const std::vector<std::string>& arguments) {
  const PROCESS_INFORMATION process = started(arguments, 0);
  if (!process.hProcess) return -1;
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

// The program runs in a job of its own, which the processes it starts
// join; the job tells its port when the last of them has ended.
int run_through_hand_over(const std::vector<std::string>& arguments) {
  const HANDLE job = CreateJobObjectW(nullptr, nullptr);
  const HANDLE port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
  JOBOBJECT_ASSOCIATE_COMPLETION_PORT link{job, port};
  const bool watched =
      job && port && SetInformationJobObject(job, JobObjectAssociateCompletionPortInformation, &link, sizeof link);
  const PROCESS_INFORMATION process = watched ? started(arguments, CREATE_SUSPENDED) : PROCESS_INFORMATION{};
  bool ended = false;
  if (process.hProcess) {
    ended = AssignProcessToJobObject(job, process.hProcess) && ResumeThread(process.hThread) != DWORD(-1) &&
            wait_for_empty_job(port);
    if (!ended) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
  }
  for (const HANDLE handle : {job, port})
    if (handle) CloseHandle(handle);
  const int code = process.hProcess ? wait_for(StartedProgram(process.hProcess)) : -1;
  return ended ? code : -1;
}

bool running_with_every_right() { return false; }

// Never called where no user has every right; the check runs here.
int as_ordinary_user(const std::function<int()>& check) { return check(); }

}  // namespace brisklet::test
