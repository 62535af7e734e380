#pragma once
// Windows counts file times in 100-nanosecond steps since 1601; the seam
// counts since 1970.
#include <windows.h>

#include <cstdint>

namespace brisklet {

inline constexpr int64_t steps_from_1601_to_1970 = 116444736000000000;

inline int64_t nanoseconds_since_epoch(int64_t steps_since_1601) {
  return (steps_since_1601 - steps_from_1601_to_1970) * 100;
}

inline int64_t steps_of(FILETIME time) { return int64_t(uint64_t(time.dwHighDateTime) << 32 | time.dwLowDateTime); }

inline FILETIME file_time_of_seconds(int64_t seconds) {
  const uint64_t steps = uint64_t(seconds * 10000000 + steps_from_1601_to_1970);
  return FILETIME{DWORD(steps), DWORD(steps >> 32)};
}

}  // namespace brisklet
