#include "platform/shared_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace brisklet {

void* open_shared_library(const char* soname) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!library) std::fprintf(stderr, "brisklet: %s\n", dlerror());
  return library;
}

void* find_symbol(void* library, const char* name) { return dlsym(library, name); }

}  // namespace brisklet
