#include "archive/lzma_unpack.h"

#include <cstdint>
#include <filesystem>

#include "downloads/sha1_digest.h"
#include "platform/file_io.h"
#include "platform/lzma_library.h"
#include "platform/open_file.h"

namespace brisklet {
namespace {

// No runtime file comes near this; a stream that claims more is refused.
constexpr uint64_t decoder_memory_limit = 256ull << 20;

struct Decoder {
  lzma_stream stream = LZMA_STREAM_INIT;
  ~Decoder() { lzma().end(&stream); }
};

// Streams the decompressed bytes of `in` to `out`, hashing them on the way.
bool decompress(const OpenFile& in, int out, Sha1State* digest) {
  Decoder decoder;
  if (lzma().alone_decoder(&decoder.stream, decoder_memory_limit) != LZMA_OK) return false;
  uint8_t input[65536], output[65536];
  lzma_action action = LZMA_RUN;
  for (;;) {
    if (decoder.stream.avail_in == 0 && action == LZMA_RUN) {
      const int64_t n = read_some(in, reinterpret_cast<char*>(input), sizeof input);
      if (n < 0) return false;
      decoder.stream.next_in = input;
      decoder.stream.avail_in = size_t(n);
      if (n == 0) action = LZMA_FINISH;
    }
    decoder.stream.next_out = output;
    decoder.stream.avail_out = sizeof output;
    const lzma_ret ret = lzma().code(&decoder.stream, action);
    const size_t produced = sizeof output - decoder.stream.avail_out;
    if (!write_all(out, reinterpret_cast<const char*>(output), produced)) return false;
    sha1_update(digest, output, produced);
    if (ret == LZMA_STREAM_END) return true;
    if (ret != LZMA_OK) return false;  // corrupt, truncated or over the memory limit
  }
}

}  // namespace

bool unpack_lzma_file(const Path& from, const Path& to, const std::string& sha1, unsigned mode) {
  if (!lzma().loaded) return false;
  const OpenFile in = open_for_reading(from);
  if (!identity_of(in)) return false;  // missing, or no plain file
  TemporaryFile temp = create_temporary_sibling(to, mode);
  if (temp.fd < 0) return false;
  Sha1Digest digest = new_sha1_digest();
  bool good = digest && decompress(in, temp.fd, digest.get());
  good = close_written(temp.fd) && good && sha1_hex(digest.get()) == sha1;
  std::error_code ec;
  // The mode exactly, whatever the process's mask took from it at creation.
  if (good) std::filesystem::permissions(temp.path, std::filesystem::perms(mode), ec);
  if (good && !ec && move_into_place(temp.path, to)) return true;
  std::filesystem::remove(temp.path, ec);
  return false;
}

}  // namespace brisklet
