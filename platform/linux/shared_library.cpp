#include "platform/shared_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace brisklet {

void* open_shared_library(const char* soname) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!library) std::fprintf(stderr, "brisklet: %s\n", dlerror());
  return library;
}

void* open_optional_library(OptionalLibrary library) {
  switch (library) {
    case OptionalLibrary::curl:
      return open_shared_library("libcurl.so.4");
    case OptionalLibrary::crypto:
      return open_shared_library("libcrypto.so.3");
    case OptionalLibrary::lzma:
      return open_shared_library("liblzma.so.5");
  }
  return nullptr;
}

void* find_symbol(void* library, const char* name) { return dlsym(library, name); }

}  // namespace brisklet
