#include "platform/lzma_library.h"

#include "platform/shared_library.h"

namespace brisklet {
namespace {

LzmaLibrary open_lzma() {
  LzmaLibrary l{};
  void* library = open_optional_library(OptionalLibrary::lzma);
  l.loaded = library && find_function(library, "lzma_alone_decoder", l.alone_decoder) &&
             find_function(library, "lzma_code", l.code) && find_function(library, "lzma_end", l.end);
  return l.loaded ? l : LzmaLibrary{};
}

}  // namespace

const LzmaLibrary& lzma() {
  static const LzmaLibrary library = open_lzma();  // thread-safe: workers may be first
  return library;
}

}  // namespace brisklet
