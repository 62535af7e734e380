#include "changed_programs.h"

#include <windows.h>

#include <cstring>

namespace brisklet::test {
namespace {

// Where the program's PE headers begin, as its DOS header says.
size_t nt_headers_at(const std::string& program) {
  LONG at = 0;
  std::memcpy(&at, program.data() + offsetof(IMAGE_DOS_HEADER, e_lfanew), sizeof at);
  return size_t(at);
}

template <typename Field>
void set_field(std::string& program, size_t at, Field value) {
  std::memcpy(program.data() + nt_headers_at(program) + at, &value, sizeof value);
}

template <typename Field>
Field field(const std::string& program, size_t at) {
  Field value{};
  std::memcpy(&value, program.data() + nt_headers_at(program) + at, sizeof value);
  return value;
}

constexpr size_t machine_at = offsetof(IMAGE_NT_HEADERS, FileHeader.Machine);
constexpr size_t characteristics_at = offsetof(IMAGE_NT_HEADERS, FileHeader.Characteristics);
constexpr size_t magic_at = offsetof(IMAGE_NT_HEADERS, OptionalHeader.Magic);

}  // namespace

std::string for_other_machine(std::string program) {
  const WORD machine = field<WORD>(program, machine_at);
  set_field<WORD>(program, machine_at,
                  machine == IMAGE_FILE_MACHINE_ARM64 ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_ARM64);
  return program;
}

std::string of_other_word_size(std::string program) {
  const WORD magic = field<WORD>(program, magic_at);
  set_field<WORD>(
      program, magic_at,
      magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC ? IMAGE_NT_OPTIONAL_HDR32_MAGIC : IMAGE_NT_OPTIONAL_HDR64_MAGIC);
  return program;
}

// The linker marks an image runnable only when it linked without errors.
std::string as_unlinked_object(std::string program) {
  set_field<WORD>(program, characteristics_at,
                  WORD(field<WORD>(program, characteristics_at) & ~IMAGE_FILE_EXECUTABLE_IMAGE));
  return program;
}

// No room said to be needed in memory for its image.
std::string not_startable(std::string program) {
  set_field<DWORD>(program, offsetof(IMAGE_NT_HEADERS, OptionalHeader.SizeOfImage), 0);
  return program;
}

}  // namespace brisklet::test
