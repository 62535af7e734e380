#include "platform/game_process.h"

#include <cwctype>

#include "platform/run_directory.h"
#include "platform/windows/child_process.h"

namespace brisklet {
namespace {

bool names_appdata(const wchar_t* entry) {
  const wchar_t* key = L"APPDATA=";
  for (; *key; ++key, ++entry)
    if (std::towupper(*entry) != *key) return false;
  return true;
}

// This process's environment with APPDATA replaced, as a block of texts
// each ended by a null, the block by one more.
std::wstring child_environment() {
  std::wstring block;
  if (wchar_t* own = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = own; *entry; entry += wcslen(entry) + 1)
      if (!names_appdata(entry)) block.append(entry).push_back(L'\0');
    FreeEnvironmentStringsW(own);
  }
  // The game looks for its data folder below APPDATA.
  block.append(L"APPDATA=").append(run_directory().wstring()).append(L"\\").push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

}  // namespace

bool start_game_process(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  const std::wstring environment = child_environment();
  const std::wstring folder = run_directory().wstring();
  const HANDLE game = start_child(argv, {environment.c_str(), folder.c_str(), 0});
  if (!game) return false;
  CloseHandle(game);  // the launcher does not wait for the game
  return true;
}

}  // namespace brisklet
