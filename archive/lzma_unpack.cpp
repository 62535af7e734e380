#include "archive/lzma_unpack.h"

#include <cstdint>
#include <filesystem>

#include "downloads/sha1_digest.h"
#include "platform/file_io.h"
#include "platform/lzma_library.h"
#include "platform/open_file.h"

namespace brisklet {
namespace {

// No runtime file comes near these; a stream that claims more is refused.
constexpr uint64_t decoder_memory_limit = 256ull << 20;
constexpr uint64_t unknown_size_cap = 1ull << 30;

struct Decoder {
  lzma_stream stream = LZMA_STREAM_INIT;
  ~Decoder() { lzma().end(&stream); }
};

// Streams the decompressed bytes of `in` to `out`, hashing them on the way:
// their count, or -1 for a broken stream or as soon as they pass `limit`.
int64_t decompress(const OpenFile& in, FileHandle out, uint64_t limit, DigestState* digest) {
  Decoder decoder;
  if (lzma().alone_decoder(&decoder.stream, decoder_memory_limit) != LZMA_OK) return -1;
  uint8_t input[65536], output[65536];
  lzma_action action = LZMA_RUN;
  for (;;) {
    if (decoder.stream.avail_in == 0 && action == LZMA_RUN) {
      const int64_t n = read_some(in, reinterpret_cast<char*>(input), sizeof input);
      if (n < 0) return -1;
      decoder.stream.next_in = input;
      decoder.stream.avail_in = size_t(n);
      if (n == 0) action = LZMA_FINISH;
    }
    decoder.stream.next_out = output;
    decoder.stream.avail_out = sizeof output;
    const lzma_ret ret = lzma().code(&decoder.stream, action);
    const size_t produced = sizeof output - decoder.stream.avail_out;
    if (decoder.stream.total_out > limit) return -1;
    if (!write_all(out, reinterpret_cast<const char*>(output), produced)) return -1;
    digest_update(digest, output, produced);
    if (ret == LZMA_STREAM_END) return int64_t(decoder.stream.total_out);
    if (ret != LZMA_OK) return -1;  // corrupt, truncated or over the memory limit
  }
}

}  // namespace

bool unpack_lzma_file(const Path& from, const Path& to, const LzmaExpected& expected, unsigned mode) {
  if (!lzma().loaded) return false;
  const OpenFile in = open_for_reading(from);
  if (!identity_of(in)) return false;  // missing, or no plain file
  TemporaryFile temp = create_temporary_sibling(to, mode);
  if (temp.file == no_file) return false;
  RunningDigest digest = new_sha1_digest();
  const uint64_t limit = expected.size >= 0 ? uint64_t(expected.size) : unknown_size_cap;
  const int64_t written = digest ? decompress(in, temp.file, limit, digest.get()) : -1;
  bool good = close_written(temp.file) && written >= 0 && (expected.size < 0 || written == expected.size) &&
              digest_hex(digest.get()) == expected.sha1;
  std::error_code ec;
  // The mode exactly, whatever the process's mask took from it at creation.
  if (good) std::filesystem::permissions(temp.path, std::filesystem::perms(mode), ec);
  if (good && !ec && move_into_place(temp.path, to)) return true;
  std::filesystem::remove(temp.path, ec);
  return false;
}

}  // namespace brisklet
