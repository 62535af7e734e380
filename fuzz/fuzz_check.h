#pragma once
// A property that fails is a finding like a crash: libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

namespace brisklet::fuzz {

inline void check(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

}  // namespace brisklet::fuzz
