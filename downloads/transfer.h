#pragma once
// Streams one address into one file in 16 KB chunks, reporting progress after
// each. The body goes to a temporary file beside the target and is renamed into
// place only when complete, so a failed transfer leaves no file at the target.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "base/dir_layout.h"
#include "downloads/request_limits.h"

namespace brisklet {

// total: the announced length (0 when none); received: bytes written so far;
// elapsed_ms: since the body began, 10 when 0. Values beyond 2^31-1 saturate.
using ProgressReport = std::function<void(int32_t total, int32_t received, int32_t elapsed_ms)>;

struct TransferResult {
  bool ok = false;
  long status = 0;    // the final HTTP status, 0 when none came
  int64_t total = 0;  // announced length, 0 when none
  int64_t received = 0;
  std::string error;  // why not, for a player to read
};

// No game file comes near the size; no real connection averages below the
// speed for a whole minute.
inline constexpr RequestLimits transfer_limits{2048 * mib, 0, 1 * kib, 60000};

// Succeeds only with a 2xx status and the whole body (the announced length,
// or the natural end of an unannounced one), within the limits: a caller that
// knows the file's size passes it as max_bytes. Uses the proxy environment
// (http_proxy, https_proxy, no_proxy). `cancel` may be set from any thread.
TransferResult TransferToFile(const std::string& url, const Path& target, const ProgressReport& report = {},
                              const std::atomic<bool>* cancel = nullptr, const RequestLimits& limits = transfer_limits);

}  // namespace brisklet
