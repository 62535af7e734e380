#pragma once
// How large a JSON document the launcher takes in, whether a server's answer
// or a file on disk (manifests, asset indexes, version lists): far beyond the
// largest real one, an asset index of a few MB, and short of what parsing
// would cost in memory and in time while a window waits.
#include <cstdint>

namespace brisklet {

inline constexpr int64_t kib = 1024;
inline constexpr int64_t mib = 1024 * kib;

inline constexpr int64_t max_document_bytes = 32 * mib;

}  // namespace brisklet
