#include "archive/lzma_unpack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "downloads/sha1_digest.h"
#include "platform/file_io.h"
#include "platform/lzma_library.h"

namespace brisklet {
namespace {

// No runtime file comes near this; a stream that claims more is refused.
constexpr uint64_t decoder_memory_limit = 256ull << 20;

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

struct Decoder {
  lzma_stream stream = LZMA_STREAM_INIT;
  ~Decoder() { lzma().end(&stream); }
};

// Streams the decompressed bytes of `in` to `out`, hashing them on the way.
bool decompress(int in, int out, Sha1State* digest) {
  Decoder decoder;
  if (lzma().alone_decoder(&decoder.stream, decoder_memory_limit) != LZMA_OK) return false;
  uint8_t input[65536], output[65536];
  lzma_action action = LZMA_RUN;
  for (;;) {
    if (decoder.stream.avail_in == 0 && action == LZMA_RUN) {
      const ssize_t n = ::read(in, input, sizeof input);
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
  Descriptor in{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) return false;
  TemporaryFile temp = create_temporary_sibling(to, mode);
  if (temp.fd < 0) return false;
  Sha1Digest digest = new_sha1_digest();
  bool good = digest && decompress(in.fd, temp.fd, digest.get());
  good = ::close(temp.fd) == 0 && good;
  good = good && sha1_hex(digest.get()) == sha1 && ::chmod(temp.path.c_str(), mode) == 0;
  if (good && std::rename(temp.path.c_str(), to.c_str()) == 0) return true;
  ::unlink(temp.path.c_str());
  return false;
}

}  // namespace brisklet
