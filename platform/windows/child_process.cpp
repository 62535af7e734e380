#include "platform/windows/child_process.h"

#include "platform/command_line.h"
#include "platform/windows/wide_text.h"

namespace brisklet {

HANDLE start_child(const std::vector<std::string>& argv, const ChildStart& how) {
  const std::optional<std::string> line = windows_command_line(argv);
  if (!line) return nullptr;
  const std::wstring program = wide(argv[0]);
  std::wstring command = wide(*line);  // CreateProcessW may write into it

  STARTUPINFOEXW start{};
  start.StartupInfo.cb = sizeof start;
  HANDLE handles[3] = {how.input, how.output, how.errors};
  std::vector<char> attributes;
  if (how.inherited) {
    // Only these handles pass, however many inheritable ones other threads hold.
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    attributes.resize(size);
    start.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
    const DWORD count = how.output == how.errors ? 2 : 3;
    if (!InitializeProcThreadAttributeList(start.lpAttributeList, 1, 0, &size) ||
        !UpdateProcThreadAttribute(start.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles,
                                   count * sizeof(HANDLE), nullptr, nullptr))
      return nullptr;
    start.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    start.StartupInfo.hStdInput = how.input;
    start.StartupInfo.hStdOutput = how.output;
    start.StartupInfo.hStdError = how.errors;
  }
  PROCESS_INFORMATION started{};
  const DWORD flags = how.flags | CREATE_UNICODE_ENVIRONMENT | (how.inherited ? EXTENDED_STARTUPINFO_PRESENT : 0);
  const bool ok = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, how.inherited, flags,
                                 const_cast<wchar_t*>(how.environment), how.folder, &start.StartupInfo, &started);
  if (how.inherited) DeleteProcThreadAttributeList(start.lpAttributeList);
  if (!ok) return nullptr;
  CloseHandle(started.hThread);
  return started.hProcess;
}

}  // namespace brisklet
