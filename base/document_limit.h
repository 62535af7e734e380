#pragma once
// How large a JSON document the launcher takes in, whether a server's answer
// or a file on disk (manifests, asset indexes, version lists): far beyond the
// largest real one, an asset index of a few MB, and short of what parsing
// would cost in memory and in time while a window waits.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_io.h"

namespace brisklet {

inline constexpr int64_t kib = 1024;
inline constexpr int64_t mib = 1024 * kib;

inline constexpr int64_t max_document_bytes = 32 * mib;

// As read_file, for a JSON document: a file larger than max_document_bytes is
// not read and gives nothing, with too_large as the reason.
inline std::optional<std::string> read_document_file(const std::filesystem::path& file,
                                                     ReadProblem* problem = nullptr) {
  return read_file_up_to(file, max_document_bytes, problem);
}

}  // namespace brisklet
