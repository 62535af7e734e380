#pragma once
// Fetches many files at once over reused connections. Each file is streamed
// to a temporary file beside its target and renamed into place only when it
// is complete (2xx, the whole body, its size and its known digests when
// they are given); a failed file leaves nothing at its place. The files in
// place are on disk (one syncfs) before run_batch returns. Connection
// errors and 5xx answers are tried again twice; a file that still fails is
// then tried at its fallback address, if it has one. Memory stays flat whatever
// the number of files.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/dir_layout.h"
#include "downloads/request_limits.h"

namespace brisklet {

// How many transfers run at once. Measured with the 1,120 legacy sound files
// against a server that adds 30 ms to every answer (tools/bench/batch.sh).
inline constexpr int batch_parallel_transfers = 16;

// One file to fetch, from the manifest, index or list that names it to the
// engine that places it.
struct BatchItem {
  std::string name;  // what the player sees, and the Failure list names: its path below its folder
  std::string url;
  Path target;
  std::vector<std::string> sha1s;  // accepted digests (lower-case hex); empty: not checked
  int64_t size = -1;               // the size the manifest or index gives; a body of another size fails. -1: unknown
  // Further places filled from the finished file, each with its own name
  // (the by-name copies of a sound object). A failed item lists these names
  // in place of its own.
  std::vector<std::pair<std::string, Path>> copies = {};
  // The other source's address, tried (with its own retries) when `url`
  // fails; "" for none.
  std::string fallback_url = {};
  std::string sha512 = {};  // the digest the file must also have (lower-case hex); empty: not checked
  // Called on the engine's thread once the file and its copies are in place,
  // so that what comes next for it can start while others are on their way;
  // it hands longer work to another thread. Empty: nothing to call.
  std::function<void()> placed = {};
};

// Per file. The transfers share the line, so the speed floor is a quarter of
// a single download's; a file of unknown size may still be far bigger than
// any library or sound file.
inline constexpr RequestLimits batch_limits{512 * mib, 0, 256, 60000};

// Called on the engine's thread.
struct BatchEvents {
  std::function<void(const BatchItem&)> started;
  std::function<void(const BatchItem&, int64_t total, int64_t received)> progress;
  std::function<void(size_t finished, size_t count)> finished;  // after each file, good or bad
};

// The names of the files that failed, in the order they failed.
std::vector<std::string> run_batch(const std::vector<BatchItem>& items, const BatchEvents& events = {},
                                   int parallel = batch_parallel_transfers, const RequestLimits& limits = batch_limits);

}  // namespace brisklet
