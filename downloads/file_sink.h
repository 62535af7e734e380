#pragma once
// An answer's body streamed into an open file, as libcurl hands it over: an
// error status's body is refused, a body longer than the limit stops the
// request, running digests are kept when asked, and the file is written in
// large pieces. Serves a single transfer and each file of a batch alike.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/curl_library.h"
#include "platform/file_handle.h"

namespace brisklet {

struct DigestState;

struct FileSink {
  FileHandle file = no_file;
  CURL* easy = nullptr;
  int64_t max_bytes = 0;                  // 0: no limit
  std::array<DigestState*, 2> digests{};  // each one set is fed every byte of the body
  // After each piece: the announced length (0 when none) and the bytes
  // received before and after it. What it throws fails the request.
  std::function<void(int64_t announced, int64_t before, int64_t received)> on_bytes;

  int64_t announced = 0;
  int64_t received = 0;
  bool started = false;  // the body began with a 2xx status
  bool write_failed = false;
  bool too_big = false;
  std::vector<char> unwritten;  // received, not yet in the file; its capacity is fixed
};

// Points the request's body at the sink, which starts afresh on `file`.
void attach_sink(CURL* easy, FileSink& sink, FileHandle file);
// Writes what the sink still keeps; false (and write_failed) when the system
// refuses. Call when the request is over, before closing the file.
bool flush_sink(FileSink& sink);

}  // namespace brisklet
