#pragma once
// The machine this build runs on, named as `uname -m` names it (which is how
// update statements name it).
#include <string_view>

namespace brisklet {

inline constexpr std::string_view build_machine_name =
#if defined(__x86_64__) || defined(_M_X64)
    "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
    "aarch64";
#elif defined(__i386__) || defined(_M_IX86)
    "i686";
#elif defined(__arm__)
    "armv7l";
#elif defined(__riscv) && __riscv_xlen == 64
    "riscv64";
#else
#error "no machine name known for this architecture"
#endif

}  // namespace brisklet
