#pragma once
// The GB18030 mapping as data (base/gb18030_tables.cpp, written by
// tools/codec/make_gb18030_tables.py), so that the codec needs no converter of
// the system's and converts alike everywhere.
#include <cstdint>

namespace brisklet {

// Lead bytes 0x81–0xFE, trail bytes 0x40–0x7E and 0x80–0xFE: 126 × 190 sequences.
inline constexpr int gb18030_trails_per_lead = 190;
inline constexpr int gb18030_two_byte_count = 126 * gb18030_trails_per_lead;

// The character of each two-byte sequence, by (lead - 0x81) * 190 + trail index;
// every one is mapped.
extern const char32_t gb18030_two_byte[gb18030_two_byte_count];

// Four-byte sequences b1 b2 b3 b4 by their linear index
// (((b1 - 0x81) * 10 + b2 - 0x30) * 126 + b3 - 0x81) * 10 + b4 - 0x30:
// `count` consecutive indices from `linear` map to consecutive characters from
// `code`. Sorted by index; an index in no run is no character.
struct Gb18030Run {
  std::uint32_t linear;
  char32_t code;
  std::uint32_t count;
};
inline constexpr int gb18030_four_byte_runs = 211;
extern const Gb18030Run gb18030_four_byte[gb18030_four_byte_runs];

}  // namespace brisklet
