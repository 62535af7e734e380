#pragma once
// liblzma, opened on first use: only a Java runtime download needs it (its
// larger files come in the lzma form), so no start of the launcher loads it.
#include <lzma.h>

namespace brisklet {

struct LzmaLibrary {
  bool loaded = false;  // false when liblzma cannot be opened: every function is then null
  decltype(&lzma_alone_decoder) alone_decoder;
  decltype(&lzma_code) code;
  decltype(&lzma_end) end;
};

// The library, opened by the first call.
const LzmaLibrary& lzma();

}  // namespace brisklet
