#include "platform/java_detection.h"

#include <shlobj.h>
#include <windows.h>

#include <cwctype>

#include "platform/java_places.h"
#include "platform/windows/wide_text.h"

namespace brisklet {
namespace {

// Both views of the registry: a 64-bit system keeps 32-bit installs apart.
constexpr DWORD registry_views[] = {RRF_SUBKEY_WOW6464KEY, RRF_SUBKEY_WOW6432KEY};

std::string environment(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return "";
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), size));
  return narrow(value);
}

// A text value of the key, whole; empty when it has none.
std::wstring text_value(const std::wstring& key, const wchar_t* name, DWORD view) {
  const DWORD flags = RRF_RT_REG_SZ | view;  // an expandable text comes expanded
  DWORD size = 0;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), name, flags, nullptr, nullptr, &size) != ERROR_SUCCESS) return L"";
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  size = DWORD(value.size() * sizeof(wchar_t));
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), name, flags, nullptr, value.data(), &size) != ERROR_SUCCESS)
    return L"";
  value.resize(wcsnlen(value.c_str(), value.size()));
  return value;
}

std::vector<std::wstring> sub_keys(const std::wstring& key, DWORD view) {
  std::vector<std::wstring> names;
  HKEY opened = nullptr;
  const REGSAM access = KEY_ENUMERATE_SUB_KEYS | (view == RRF_SUBKEY_WOW6432KEY ? KEY_WOW64_32KEY : KEY_WOW64_64KEY);
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, access, &opened) != ERROR_SUCCESS) return names;
  wchar_t name[256];  // the longest a key name may be, and its end
  for (DWORD i = 0;; ++i) {
    DWORD length = 256;
    if (RegEnumKeyExW(opened, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  RegCloseKey(opened);
  return names;
}

// The data of the first value of the .jar file type's open command, in
// registry order: normally the key's default, a quoted javaw.exe and its
// arguments.
std::string jar_opener() {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\jarfile\\shell\\open\\command", 0, KEY_QUERY_VALUE,
                    &opened) != ERROR_SUCCESS)
    return "";
  std::wstring name(16384, L'\0');  // the longest a value name may be
  std::wstring data(32768, L'\0');
  DWORD name_length = DWORD(name.size()), data_bytes = DWORD(data.size() * sizeof(wchar_t)), type = 0;
  const bool read = RegEnumValueW(opened, 0, name.data(), &name_length, nullptr, &type,
                                  reinterpret_cast<BYTE*>(data.data()), &data_bytes) == ERROR_SUCCESS;
  RegCloseKey(opened);
  if (!read || (type != REG_SZ && type != REG_EXPAND_SZ)) return "";
  data.resize(wcsnlen(data.c_str(), data_bytes / sizeof(wchar_t)));
  return narrow(data);
}

// The Java homes that installers record: Oracle's under JavaSoft (by
// version, "JavaHome"), Eclipse Adoptium's and Microsoft's (by version and
// virtual machine, "Path" of its MSI key).
std::vector<Path> registered_homes() {
  std::vector<Path> homes;
  const auto add = [&homes](const std::wstring& home) {
    if (!home.empty()) homes.emplace_back(home);
  };
  for (const DWORD view : registry_views) {
    for (const wchar_t* kind : {L"JDK", L"Java Runtime Environment", L"Java Development Kit", L"JRE"}) {
      const std::wstring key = std::wstring(L"SOFTWARE\\JavaSoft\\") + kind;
      for (const std::wstring& version : sub_keys(key, view)) add(text_value(key + L"\\" + version, L"JavaHome", view));
    }
    for (const wchar_t* vendor :
         {L"SOFTWARE\\Eclipse Adoptium\\JDK", L"SOFTWARE\\Eclipse Adoptium\\JRE", L"SOFTWARE\\Microsoft\\JDK"})
      for (const std::wstring& version : sub_keys(vendor, view)) {
        const std::wstring key = std::wstring(vendor) + L"\\" + version;
        for (const std::wstring& machine : sub_keys(key, view))
          add(text_value(key + L"\\" + machine + L"\\MSI", L"Path", view));
      }
  }
  return homes;
}

// Where the usual installers put one folder per Java.
std::vector<Path> install_folders() {
  std::vector<Path> folders;
  for (const KNOWNFOLDERID& program_files : {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86}) {
    wchar_t* found = nullptr;
    if (SHGetKnownFolderPath(program_files, KF_FLAG_DEFAULT, nullptr, &found) == S_OK)
      for (const wchar_t* vendor : {L"Java", L"Eclipse Adoptium", L"Microsoft", L"Zulu"})
        folders.push_back(Path(found) / vendor);
    CoTaskMemFree(found);
  }
  return folders;
}

}  // namespace

const char* const java_program_name = "javaw.exe";
const char path_list_separator = ';';

bool is_runnable(const Path& file) {
  std::error_code ec;
  std::wstring extension = file.extension().wstring();
  for (wchar_t& c : extension) c = wchar_t(std::towlower(c));
  return extension == L".exe" && std::filesystem::is_regular_file(file, ec);
}

JavaSearch java_search_of_this_system() {
  return {.java_home = environment(L"JAVA_HOME"),
          .path = environment(L"PATH"),
          .jvm_dirs = install_folders(),
          .jar_opener = jar_opener(),
          .registered_homes = registered_homes()};
}

}  // namespace brisklet
