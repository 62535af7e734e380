#include "downloads/file_sink.h"

#include "downloads/sha1_digest.h"
#include "platform/file_io.h"

namespace brisklet {
namespace {

// The socket is read, and the file written, in pieces of this size: one
// receive (and one readiness check) per 16 KB costs more CPU than the rest
// of a transfer, and the system stores one large write for less than the
// same bytes in small ones.
constexpr long piece_size = 256 * 1024;

// Keeps the bytes for a later write, or writes what is kept when they do not
// fit. False when the system refuses a write.
bool store(FileSink& sink, const char* data, size_t bytes) {
  std::vector<char>& kept = sink.unwritten;
  if (kept.size() + bytes > kept.capacity()) {
    if (!write_all(sink.file, kept.data(), kept.size())) return false;
    kept.clear();
  }
  if (bytes > kept.capacity()) return write_all(sink.file, data, bytes);
  kept.insert(kept.end(), data, data + bytes);  // within the capacity: never allocates
  return true;
}

// The status and the length are those of the answer whose body this is: a
// redirect's body never reaches the write callback.
bool begin_body(FileSink& sink) {
  long status = 0;
  curl().easy_getinfo(sink.easy, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status >= 300) return false;  // an error page is not the file
  curl_off_t announced = -1;
  curl().easy_getinfo(sink.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  sink.announced = announced > 0 ? announced : 0;
  sink.started = true;
  return true;
}

size_t write_piece(char* data, size_t size, size_t count, void* userdata) {
  auto* sink = static_cast<FileSink*>(userdata);
  const size_t bytes = size * count;
  if (!sink->started && !begin_body(*sink)) return 0;
  if (sink->max_bytes > 0 && sink->received + int64_t(bytes) > sink->max_bytes) {
    sink->too_big = true;  // an endless body would fill the disk
    return 0;
  }
  if (!store(*sink, data, bytes)) {
    sink->write_failed = true;
    return 0;
  }
  for (DigestState* digest : sink->digests) digest_update(digest, data, bytes);
  const int64_t before = sink->received;
  sink->received += int64_t(bytes);
  if (!sink->on_bytes) return bytes;
  try {
    sink->on_bytes(sink->announced, before, sink->received);
  } catch (...) {  // an exception must not unwind through libcurl
    sink->write_failed = true;
    return 0;
  }
  return bytes;
}

}  // namespace

void attach_sink(CURL* easy, FileSink& sink, FileHandle file) {
  sink.file = file;
  sink.easy = easy;
  sink.announced = 0;
  sink.received = 0;
  sink.started = false;
  sink.write_failed = false;
  sink.too_big = false;
  sink.unwritten.clear();
  sink.unwritten.reserve(piece_size);
  curl().easy_setopt(easy, CURLOPT_BUFFERSIZE, piece_size);
  curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, write_piece);
  curl().easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
}

bool flush_sink(FileSink& sink) {
  if (!sink.write_failed && !write_all(sink.file, sink.unwritten.data(), sink.unwritten.size()))
    sink.write_failed = true;
  sink.unwritten.clear();
  return !sink.write_failed;
}

}  // namespace brisklet
