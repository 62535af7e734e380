#include "platform/system_name.h"

#include <windows.h>

namespace brisklet {
namespace {

// The processor as `uname -m` would name it, whatever this build is: a
// 32-bit build on a 64-bit system reports the system's.
std::string machine_name(WORD architecture) {
  switch (architecture) {
    case PROCESSOR_ARCHITECTURE_AMD64:
      return "x86_64";
    case PROCESSOR_ARCHITECTURE_ARM64:
      return "aarch64";
    case PROCESSOR_ARCHITECTURE_INTEL:
      return "i686";
    case PROCESSOR_ARCHITECTURE_ARM:
      return "armv7l";
    default:
      return "";
  }
}

// GetVersionEx lies to programs without a manifest naming the newest
// system; the kernel's own call does not.
std::string release_name() {
  using RtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const auto get_version =
      ntdll ? reinterpret_cast<RtlGetVersion>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
            : nullptr;
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!get_version || get_version(&info) != 0) return "";
  return std::to_string(info.dwMajorVersion) + "." + std::to_string(info.dwMinorVersion) + "." +
         std::to_string(info.dwBuildNumber);
}

}  // namespace

SystemName system_name() {
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
  return {machine_name(info.wProcessorArchitecture), release_name()};
}

std::string game_os_name() { return "windows"; }

std::string runtime_platform() {
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
  switch (info.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_AMD64:
      return "windows-x64";
    case PROCESSOR_ARCHITECTURE_ARM64:
      return "windows-arm64";
    case PROCESSOR_ARCHITECTURE_INTEL:
      return "windows-x86";
    default:
      return "";
  }
}

char class_path_separator() { return ';'; }

}  // namespace brisklet
