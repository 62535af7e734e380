/*
 * Each function takes a program's bytes by value, spoils one detail and returns the result,
 * leaving the caller's string as it was. The bytes must begin with a whole ELF header.
 */
#include "changed_programs.h"

#include <elf.h>

#include <cstring>

namespace brisklet::test {

std::string for_other_machine(std::string program) {
  // The machine field follows the identification bytes and the two-byte type.
  program[EI_NIDENT + 2] = char(EM_PPC);
  return program;
}

std::string of_other_word_size(std::string program) {
  program[EI_CLASS] = char(sizeof(void*) == 8 ? ELFCLASS32 : ELFCLASS64);
  return program;
}

std::string as_unlinked_object(std::string program) {
  program[EI_NIDENT] = char(ET_REL);
  return program;
}

// The path of its loader spoilt.
std::string not_startable(std::string program) {
  Elf64_Ehdr header;
  std::memcpy(&header, program.data(), sizeof header);
  for (int i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment;
    std::memcpy(&segment, program.data() + header.e_phoff + i * header.e_phentsize, sizeof segment);
    // Skips the leading slash: "/lib" becomes "/Xib".
    if (segment.p_type == PT_INTERP) program[segment.p_offset + 1] = 'X';
  }
  return program;
}

}  // namespace brisklet::test
