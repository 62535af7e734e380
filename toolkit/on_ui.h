#pragma once
// Runs a function with a result on the UI thread and hands the result back.
#include <type_traits>

#include "toolkit/toolkit.h"

namespace tk {

template <typename F>
auto on_ui(F&& f) -> decltype(f()) {
  using R = decltype(f());
  if constexpr (std::is_void_v<R>) {
    run_on_ui(f);
  } else {
    R result{};
    run_on_ui([&] { result = f(); });
    return result;
  }
}

}  // namespace tk
