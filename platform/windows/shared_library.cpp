#include "platform/shared_library.h"

#include <cstdio>

#include "platform/run_directory.h"
#include "platform/windows/wide_text.h"

namespace brisklet {

// The library is taken from beside the executable only, and what it needs
// in turn from its own folder and the system's: never from the current
// folder or PATH, where anyone may have put a file of that name.
void* open_shared_library(const char* file_name) {
  const Path library = executable_directory() / wide(file_name);
  HMODULE module =
      LoadLibraryExW(library.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (!module) std::fprintf(stderr, "brisklet: %s: error %lu\n", file_name, GetLastError());
  return module;
}

void* open_optional_library(OptionalLibrary library) {
  switch (library) {
    case OptionalLibrary::curl:
      return open_shared_library("libcurl-4.dll");
    case OptionalLibrary::crypto:
      return open_shared_library("libcrypto-3-x64.dll");
    case OptionalLibrary::lzma:
      return open_shared_library("liblzma-5.dll");
  }
  return nullptr;
}

void* find_symbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

}  // namespace brisklet
