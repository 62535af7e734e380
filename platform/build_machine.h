#pragma once
// The machine this build runs on, as an executable's ELF header names it and
// as `uname -m` names it (which is how update statements name it).
#include <elf.h>

#include <string_view>

namespace brisklet {

struct BuildMachine {
  int elf_machine;
  std::string_view name;
};

inline constexpr BuildMachine build_machine =
#if defined(__x86_64__)
    {EM_X86_64, "x86_64"};
#elif defined(__aarch64__)
    {EM_AARCH64, "aarch64"};
#elif defined(__i386__)
    {EM_386, "i686"};
#elif defined(__arm__)
    {EM_ARM, "armv7l"};
#elif defined(__riscv) && __riscv_xlen == 64
    {EM_RISCV, "riscv64"};
#else
#error "no machine name known for this architecture"
#endif

}  // namespace brisklet
